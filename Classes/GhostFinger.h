#pragma once

#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"

// The translucent hand that shows a solution being played: its fingertip sits where the touch is, it looks
// pressed while the finger is down, and a small sign beside it shows what a finger cannot (the phone tilted
// or shaken, the app left and come back to, the back or menu key).
class GhostFinger : public engine::Node {
public:
    enum class Sign { Tilt, Away, BackKey, MenuKey };

    static GhostFinger* create();
    bool init() override;

    void press(engine::Point at);
    void drag(engine::Point at);
    void lift(engine::Point at);
    // Between touches the hand drifts to where it presses next, as a person's hand does.
    void driftTowards(engine::Point at);
    void showSign(Sign sign);
    // Called once a frame: a press stays visible a moment however short it was, and a sign fades.
    void frameDone();
    bool isPressed() const { return down_; }
    bool isShowingSign() const { return signFrames_ > 0; }

    static constexpr std::uint8_t HandOpacity = 170;
    // Points from the fingertip to the centre of the sign.
    static constexpr engine::Point SignOffset{110, 60};

private:
    void showPressed(bool pressed);

    engine::Sprite* hand_ = nullptr;
    engine::Sprite* handDown_ = nullptr;
    engine::Sprite* ring_ = nullptr;
    engine::Sprite* sign_ = nullptr;
    bool down_ = false;
    int pressLeft_ = 0;
    int signFrames_ = 0;
};
