#pragma once

namespace engine {

// What the process needs before the engine runs; every program's main (and the JNI load hook) calls it
// first.
class ProcessSetUp {
public:
    // One heap for every thread, so that what a picture decoded on a worker frees is reused by the next.
    static void atProgramStart();
};

} // namespace engine
