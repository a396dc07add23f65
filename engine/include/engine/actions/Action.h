#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

// Base of every action. An action is driven by elapsed time; finite ones end exactly on their end values.
// The same action object can be run again after it was stopped (start resets its state).
class Action : public Ref {
public:
    virtual void startOn(Node* target);
    virtual void stop();
    virtual bool isDone() const = 0;
    // Advances by dt seconds.
    virtual void step(float dt) = 0;
    // Applies progress t, 0 at the start and 1 at the end (finite actions; easings may swing past either
    // end).
    virtual void update(float) {}
    // A fresh copy, autoreleased like the result of create(), ready to run on another node.
    virtual Action* clone() const = 0;

    Node* getTarget() const { return target_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

protected:
    Node* target_ = nullptr;

private:
    int tag_ = -1;
};

// An action with a known duration; 0 for instant ones.
class FiniteAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float seconds) { duration_ = seconds; }
    FiniteAction* clone() const override = 0;
    // The reversed action (autoreleased), for the reversible ones; null otherwise.
    virtual FiniteAction* reverse() const { return nullptr; }

    // Runs the action for elapsed time; returns the time left over past its end (carried by sequences).
    virtual float advance(float dt);
    float elapsed() const { return static_cast<float>(elapsed_); }
    void startOn(Node* target) override;
    bool isDone() const override;
    void step(float dt) override { advance(dt); }

private:
    float duration_ = 0;
    // Summed in double: a float sum of frame times drifts by a frame within a minute.
    double elapsed_ = 0;
    bool started_ = false;
};

// Runs another action until it is stopped; never done on its own.
class EndlessAction : public Action {
public:
    bool isDone() const override { return false; }
};

} // namespace engine
