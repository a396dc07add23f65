#pragma once

namespace engine {

// Input played into the frames in place of the platform's, such as a recorded run shown again. While a
// feed plays, every frame takes its input from the feed and lasts exactly the feed's frame time, whatever
// time the platform measured, so the run unfolds as it was recorded. The platform's own touches, keys and
// motion do not reach the scenes meanwhile: a touch that begins, or the back key, interrupts the feed.
class InputFeed {
public:
    virtual ~InputFeed() = default;
    // Queues this frame's input through the director; false once the feed is over.
    virtual bool nextFrame() = 0;
    // The player touched the screen or pressed the back key.
    virtual void interrupted() = 0;
    virtual float frameTime() const { return 1.0f / 60; }
};

} // namespace engine
