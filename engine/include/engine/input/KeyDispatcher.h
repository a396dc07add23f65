#pragma once

#include "engine/base/RefPtr.h"
#include "engine/input/Touch.h"

#include <vector>

namespace engine {

class Node;

// Delivers the back and menu keys, and accelerometer samples, to every node that enabled them.
class KeyDispatcher {
public:
    void addKeys(Node* node);
    void removeKeys(Node* node);
    void addAccelerometer(Node* node);
    void removeAccelerometer(Node* node);
    bool hasKeys(const Node* node) const;
    bool hasAccelerometer(const Node* node) const;

    void backKey();
    void menuKey();
    void acceleration(const Acceleration& sample);
    void setAccelerometerInterval(double seconds) { accelerometerInterval_ = seconds; }
    double accelerometerInterval() const { return accelerometerInterval_; }
    void clear();

private:
    std::vector<RefPtr<Node>> keys_;
    std::vector<RefPtr<Node>> accelerometer_;
    double accelerometerInterval_ = 1.0 / 60;
};

} // namespace engine
