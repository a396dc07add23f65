#pragma once

// Paces the game's frames on a display that ticks at its own rate: several levels move their actors by
// fixed steps a frame, so a 120 or 144 Hz screen must not play them faster. A tick answers the time to step
// the game by, or 0 when the tick brings no frame.
class FramePacer {
public:
    FramePacer(double interval, double longest) : interval_(interval), longest_(longest) {}

    // now: the tick's time in seconds.
    double tick(double now);
    void setInterval(double interval) { interval_ = interval; }

private:
    double interval_;
    double longest_;
    double owed_ = 0;
    double last_ = -1;
};
