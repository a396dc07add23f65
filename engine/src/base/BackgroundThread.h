#pragma once

namespace engine {

// Work done off the frame (decoding the next screen's pictures, writing a screenshot) must not take the
// core from the frame: on a phone's busy core, or a single one, it runs in the time frames leave over.
class BackgroundThread {
public:
    // Called first thing on a worker thread: it yields to the frames' thread whenever both could run.
    static void yieldToFrames();
};

} // namespace engine
