/*
 * Starts endless two-step actions on a node, each step eased at both ends so that the motion has
 * no jerk where it turns.
 */
#include "IdleMotion.h"

#include "engine/actions/Ease.h"
#include "engine/actions/Forever.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/Node.h"

namespace {
constexpr float SwayDegrees = 3;
constexpr float SwaySeconds = 1.4f;
constexpr float PulseScale = 1.06f;
constexpr float PulseSeconds = 0.9f;

engine::FiniteAction* smooth(engine::FiniteAction* action) {
    return engine::EaseSineInOut::create(action);
}
} // namespace

void IdleMotion::sway(engine::Node* node) {
    node->run(engine::Forever::create(
        engine::Sequence::create(smooth(engine::RotateTo::create(SwaySeconds, SwayDegrees)),
                                 smooth(engine::RotateTo::create(SwaySeconds, -SwayDegrees)))));
}

// The resting scale is read once, at the call: from 1 it swings between 1.06 and 1. Called in the
// middle of a pulse, it would take the enlarged scale as its base.
void IdleMotion::pulse(engine::Node* node) {
    float base = node->getScaleX();
    node->run(engine::Forever::create(
        engine::Sequence::create(smooth(engine::ScaleTo::create(PulseSeconds, base * PulseScale)),
                                 smooth(engine::ScaleTo::create(PulseSeconds, base)))));
}
