#pragma once

#include "engine/base/Geometry.h"

namespace engine {

// One finger, in design points of the world (origin bottom left, y up).
class Touch {
public:
    Touch(int id, Point location) : id_(id), location_(location), previous_(location), start_(location) {}

    int getId() const { return id_; }
    Point getLocation() const { return location_; }
    Point getPreviousLocation() const { return previous_; }
    Point getStartLocation() const { return start_; }
    void moveTo(Point location) {
        previous_ = location_;
        location_ = location;
    }

private:
    int id_;
    Point location_;
    Point previous_;
    Point start_;
};

struct Acceleration {
    double x = 0;
    double y = 0;
    double z = 0;
    double timestamp = 0;
};

} // namespace engine
