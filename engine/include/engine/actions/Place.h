#pragma once

#include "engine/actions/InstantAction.h"
#include "engine/base/Geometry.h"

namespace engine {

// Puts the node at a position at once.
class Place : public InstantAction {
public:
    static Place* create(Point position);
    bool init(Point position);
    Place* clone() const override;

protected:
    void execute() override;

private:
    Point position_;
};

} // namespace engine
