#pragma once

#include <string>

// Where the game's messages to its host go: the JNI host activity, the desktop, or a recording.
class HostChannel {
public:
    virtual ~HostChannel() = default;
    // Delivers one message synchronously.
    virtual void send(const std::string& message) = 0;
};
