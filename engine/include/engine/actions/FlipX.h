#pragma once

#include "engine/actions/InstantAction.h"

namespace engine {

// Mirrors the node's picture horizontally (true) or shows it unmirrored (false).
class FlipX : public InstantAction {
public:
    static FlipX* create(bool flipped);
    bool init(bool flipped);
    FlipX* clone() const override;
    FlipX* reverse() const override;

protected:
    void execute() override;

private:
    bool flipped_ = false;
};

} // namespace engine
