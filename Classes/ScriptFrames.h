#pragma once

#include "ScriptLine.h"
#include "engine/base/Geometry.h"
#include "engine/input/Touch.h"

#include <ctime>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

// The frames a runner script's input takes, frame for frame as the headless runner plays it: a press, move,
// release or key is one frame, a tap two, a swipe presses, moves a step every frame and releases, a wait is
// whole frames. Commands are read one at a time as the frames reach them, so "type-time" types the time
// shown when it is played. What only the runner does (host calls, screenshots, dumps) takes no frame.
class ScriptFrames {
public:
    struct Input {
        enum class Kind { Began, Moved, Ended, Cancelled, BackKey, MenuKey, Tilt, Background, Foreground };
        Kind kind = Kind::Began;
        engine::Point at;
        engine::Acceleration motion;
    };
    using Frame = std::vector<Input>;
    using Clock = std::function<std::tm()>;

    ScriptFrames(std::vector<ScriptLine> commands, Clock clock);
    // The next frame's input (possibly none); false once the script is over.
    bool next(Frame& frame);
    // Where a finger goes next: the first point of the next command that touches, if any is left.
    std::optional<engine::Point> nextTouchPoint() const;

    // The keys "type-time" taps for the time of day: the four digits of HHMM, each the point the line gives
    // for that digit.
    static std::vector<engine::Point> timeKeys(const ScriptLine& line, const std::tm& time);

private:
    void read(const ScriptLine& line);
    void touch(Input::Kind kind, engine::Point at);
    void tap(engine::Point at);
    void oneFrame(Input input);

    std::vector<ScriptLine> commands_;
    std::size_t nextCommand_ = 0;
    Clock clock_;
    std::deque<Frame> frames_;
    long idleFrames_ = 0;
    // Leaving the app and coming back take no frame of their own: they go with the next one.
    Frame instant_;
    bool quit_ = false;
};
