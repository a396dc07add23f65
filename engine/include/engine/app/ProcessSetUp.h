#pragma once

namespace engine {

// What the process needs before the engine runs; every program's main (and the JNI load hook) calls it
// first.
class ProcessSetUp {
public:
    // Large picture buffers are mapped on their own, so that their pages go back whole when they are freed.
    static void atProgramStart();
};

} // namespace engine
