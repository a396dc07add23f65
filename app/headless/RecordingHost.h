#pragma once

#include "HostChannel.h"

#include <functional>
#include <string>
#include <vector>

// The headless runner's host: keeps every message and tells the runner, which writes a "host" event; it
// answers the walkthrough book with the game's replay, as the desktop does.
class RecordingHost : public HostChannel {
public:
    explicit RecordingHost(std::function<void(const std::string&)> onMessage = {})
        : onMessage_(std::move(onMessage)) {}
    void send(const std::string& message) override;
    const std::vector<std::string>& messages() const { return messages_; }

private:
    std::function<void(const std::string&)> onMessage_;
    std::vector<std::string> messages_;
};
