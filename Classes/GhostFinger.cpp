#include "GhostFinger.h"

#include "engine/base/RefPtr.h"
#include "engine/render/FrameCache.h"

#include <algorithm>

namespace {
// A tap lasts two frames; shown that briefly, nobody would see the finger come down.
constexpr int ShortestPressFrames = 9;
constexpr int SignFrames = 75;
constexpr int SignFadeFrames = 20;
// How much of the way to the next press the hand covers in a frame.
constexpr float DriftShare = 0.12f;
// The fingertip's place in the hand pictures, as a share of their size from the bottom left.
constexpr engine::Point FingertipAnchor{0.3f, 0.95f};

const char* signFrame(GhostFinger::Sign sign) {
    switch (sign) {
    case GhostFinger::Sign::Tilt:
        return "sign-tilt.png";
    case GhostFinger::Sign::Away:
        return "sign-away.png";
    case GhostFinger::Sign::BackKey:
        return "sign-back.png";
    case GhostFinger::Sign::MenuKey:
        return "sign-menu.png";
    }
    return "sign-tilt.png";
}
} // namespace

GhostFinger* GhostFinger::create() {
    return engine::makeAutoreleased<GhostFinger>();
}

bool GhostFinger::init() {
    // Loaded once and kept: the book may be opened on any level.
    engine::FrameCache::shared().addSheet("walkthrough.plist");
    ring_ = engine::Sprite::fromFrame("ghost-press.png");
    addChild(ring_, 0);
    hand_ = engine::Sprite::fromFrame("ghost-hand.png");
    handDown_ = engine::Sprite::fromFrame("ghost-hand-down.png");
    for (engine::Sprite* picture : {hand_, handDown_}) {
        picture->setAnchorPoint(FingertipAnchor);
        picture->setOpacity(HandOpacity);
        addChild(picture, 1);
    }
    ring_->setOpacity(HandOpacity);
    sign_ = engine::Sprite::fromFrame("sign-tilt.png");
    sign_->setPosition(SignOffset);
    sign_->setVisible(false);
    addChild(sign_, 2);
    showPressed(false);
    return true;
}

void GhostFinger::showPressed(bool pressed) {
    hand_->setVisible(!pressed);
    handDown_->setVisible(pressed);
    ring_->setVisible(pressed);
}

void GhostFinger::press(engine::Point at) {
    setPosition(at);
    down_ = true;
    pressLeft_ = ShortestPressFrames;
    showPressed(true);
}

void GhostFinger::drag(engine::Point at) {
    setPosition(at);
}

void GhostFinger::lift(engine::Point at) {
    setPosition(at);
    down_ = false;
}

void GhostFinger::driftTowards(engine::Point at) {
    if (down_ || pressLeft_ > 0) {
        return;
    }
    engine::Point here = getPosition();
    setPosition(here + (at - here) * DriftShare);
}

void GhostFinger::showSign(Sign sign) {
    engine::RefPtr<engine::Sprite> picture = engine::Sprite::fromFrame(signFrame(sign));
    sign_->removeFromParent();
    sign_ = picture.get();
    sign_->setPosition(SignOffset);
    addChild(sign_, 2);
    signFrames_ = SignFrames;
}

void GhostFinger::frameDone() {
    if (pressLeft_ > 0) {
        --pressLeft_;
    }
    showPressed(down_ || pressLeft_ > 0);
    sign_->setVisible(signFrames_ > 0);
    if (signFrames_ > 0) {
        int fade = std::min(signFrames_, SignFadeFrames);
        sign_->setOpacity(static_cast<std::uint8_t>(255 * fade / SignFadeFrames));
        --signFrames_;
    }
}
