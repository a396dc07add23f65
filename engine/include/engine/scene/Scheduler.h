#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Node;

// Per-frame updates and timers of nodes. Runs targets only while they are in the running scene.
// Callbacks may schedule, unschedule, add or remove nodes and ask for a new scene while they run.
class Scheduler {
public:
    void startUpdate(Node* target);
    void stopUpdate(Node* target);
    // An interval shorter than a frame runs once per frame. Re-scheduling a pending key only changes its
    // interval; its wait goes on.
    void schedule(Node* target, const std::string& key, std::function<void(float)> callback, float interval,
                  bool once);
    void unschedule(Node* target, const std::string& key);
    void unscheduleAll(Node* target);
    bool isScheduled(const Node* target, const std::string& key) const;

    // Timers first, then per-frame updates.
    void tick(float dt);
    void clear();

private:
    struct Timer {
        Node* target;
        std::string key;
        std::function<void(float)> callback;
        float interval;
        float elapsed;
        bool once;
        bool removed;
    };
    struct Update {
        Node* target;
        bool removed;
    };
    void compact();

    std::vector<Timer> timers_;
    std::vector<Update> updates_;
    bool ticking_ = false;
};

} // namespace engine
