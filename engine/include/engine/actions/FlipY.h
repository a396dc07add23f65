#pragma once

#include "engine/actions/InstantAction.h"

namespace engine {

// Mirrors the node's picture vertically (true) or shows it unmirrored (false).
class FlipY : public InstantAction {
public:
    static FlipY* create(bool flipped);
    bool init(bool flipped);
    FlipY* clone() const override;
    FlipY* reverse() const override;

protected:
    void execute() override;

private:
    bool flipped_ = false;
};

} // namespace engine
