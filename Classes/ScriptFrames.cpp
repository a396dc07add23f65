/*
 * Plays a script as input, one frame per call of next. Each command read becomes queued frames, a
 * count of idle frames or instant inputs, and next hands these out before it reads further. A
 * command is therefore read only when the frames of those before it are used up, which for
 * type-time means that the clock is asked at that moment.
 */
#include "ScriptFrames.h"

#include "engine/app/HeadlessDriver.h"

#include <algorithm>
#include <cmath>

namespace {
// Rounded as the runner rounds, so that a script's frames are the same wherever it plays.
long framesFor(double seconds) {
    // To the nearest frame: with a FrameTime of 1/60, 0.51 seconds is 30.6 frames and gives 31.
    // Zero or less gives none.
    return seconds > 0 ? std::lround(seconds / engine::HeadlessDriver::FrameTime) : 0;
}

// The commands whose first two numbers are a touch point. The type-time command is left out, since
// its first two numbers are the key for digit 0, whichever digit is typed first.
bool touches(const std::string& command) {
    return command == "tap" || command == "press" || command == "move" || command == "release" ||
           command == "cancel" || command == "swipe";
}
} // namespace

ScriptFrames::ScriptFrames(std::vector<ScriptLine> commands, Clock clock)
    : commands_(std::move(commands)), clock_(std::move(clock)) {}

bool ScriptFrames::next(Frame& frame) {
    // Reads on past commands that yield no frame, such as a wait of 0 or an unknown word; instant
    // inputs gathered on the way do not stop it.
    while (frames_.empty() && idleFrames_ == 0 && !quit_ && nextCommand_ < commands_.size()) {
        read(commands_[nextCommand_++]);
    }
    if (!frames_.empty()) {
        frame = std::move(frames_.front());
        frames_.pop_front();
    } else if (idleFrames_ > 0) {
        --idleFrames_;
        frame.clear();
    } else if (!instant_.empty()) {
        // Instant inputs left when the script ends or quits have no frame to join, so they get one
        // of their own.
        frame.clear();
    } else {
        return false;
    }
    // Instant inputs go ahead of the frame's own: after "background", a "tap" puts its Began
    // behind the Background in the same frame.
    frame.insert(frame.begin(), instant_.begin(), instant_.end());
    instant_.clear();
    return true;
}

std::optional<engine::Point> ScriptFrames::nextTouchPoint() const {
    // Starts at the next unread command, so touches already queued in frames_ are not reported.
    for (std::size_t i = nextCommand_; i < commands_.size(); ++i) {
        const ScriptLine& line = commands_[i];
        if (touches(line.command())) {
            return engine::Point(static_cast<float>(line.number(0)), static_cast<float>(line.number(1)));
        }
    }
    return std::nullopt;
}

void ScriptFrames::oneFrame(Input input) {
    frames_.push_back({input});
}

void ScriptFrames::touch(Input::Kind kind, engine::Point at) {
    Input input;
    input.kind = kind;
    input.at = at;
    oneFrame(input);
}

void ScriptFrames::tap(engine::Point at) {
    touch(Input::Kind::Began, at);
    touch(Input::Kind::Ended, at);
}

void ScriptFrames::read(const ScriptLine& line) {
    using Kind = Input::Kind;
    const std::string& command = line.command();
    auto point = [&](std::size_t i) {
        return engine::Point(static_cast<float>(line.number(i)), static_cast<float>(line.number(i + 1)));
    };
    if (command == "wait") {
        idleFrames_ = framesFor(line.number(0));
    } else if (command == "frames") {
        idleFrames_ = static_cast<long>(line.number(0));
    } else if (command == "tap") {
        tap(point(0));
    } else if (command == "press") {
        touch(Kind::Began, point(0));
    } else if (command == "move") {
        touch(Kind::Moved, point(0));
    } else if (command == "release") {
        touch(Kind::Ended, point(0));
    } else if (command == "cancel") {
        touch(Kind::Cancelled, point(0));
    } else if (command == "swipe") {
        engine::Point from = point(0);
        engine::Point to = point(2);
        touch(Kind::Began, from);
        // At least one step, so that a swipe of no length in time still moves and the division
        // below is never by zero.
        long steps = std::max(1L, framesFor(line.number(4)));
        for (long i = 1; i <= steps; ++i) {
            // With 4 steps from x 0 to 100 the moves land on 25, 50, 75 and 100; with Began and
            // Ended the swipe takes 6 frames.
            touch(Kind::Moved, from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
        }
        touch(Kind::Ended, to);
    } else if (command == "type-time") {
        // The clock is asked once for all four digits, so they belong to the same minute.
        for (engine::Point key : timeKeys(line, clock_())) {
            tap(key);
        }
    } else if (command == "key") {
        Input input;
        input.kind = line.word(1) == "back" ? Kind::BackKey : Kind::MenuKey;
        oneFrame(input);
    } else if (command == "accel") {
        Input input;
        input.kind = Kind::Tilt;
        input.motion = {line.number(0), line.number(1), line.number(2), 0};
        oneFrame(input);
    } else if (command == "background" || command == "foreground") {
        Input input;
        input.kind = command == "background" ? Kind::Background : Kind::Foreground;
        instant_.push_back(input);
    } else if (command == "quit") {
        quit_ = true;
    }
}

std::vector<engine::Point> ScriptFrames::timeKeys(const ScriptLine& line, const std::tm& time) {
    // The line holds an x and y for each key from 0 to 9, digit d at numbers 2d and 2d + 1. At
    // 09:47 the digits are 0, 9, 4, 7, and the 9 is found at numbers 18 and 19.
    int digits[] = {time.tm_hour / 10, time.tm_hour % 10, time.tm_min / 10, time.tm_min % 10};
    std::vector<engine::Point> keys;
    for (int digit : digits) {
        keys.emplace_back(static_cast<float>(line.number(2 * digit)),
                          static_cast<float>(line.number(2 * digit + 1)));
    }
    return keys;
}
