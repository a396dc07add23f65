#pragma once

#include "engine/actions/Action.h"
#include "engine/actions/Animation.h"
#include "engine/base/RefPtr.h"

#include <cstddef>
#include <vector>

namespace engine {

class Sprite;

// Plays an animation on a sprite: each frame for its delay units × the delay unit, for every pass. The
// sprite keeps the last frame when it ends. The animation's frames are read when the action is made.
// On a node that is not a sprite it does nothing (one log line).
class Animate : public FiniteAction {
public:
    static Animate* create(Animation* animation);
    bool init(Animation* animation);

    void startOn(Node* target) override;
    void update(float t) override;
    void stop() override;
    Animate* clone() const override;
    // The frames in the opposite order.
    Animate* reverse() const override;

private:
    std::size_t frameAt(float t) const;

    RefPtr<Animation> animation_;
    // Where each frame ends, as a fraction of one pass.
    std::vector<float> ends_;
    Sprite* sprite_ = nullptr;
    std::size_t shown_ = 0;
};

} // namespace engine
