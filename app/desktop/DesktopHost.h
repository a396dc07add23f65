#pragma once

#include "HostChannel.h"

#include <optional>
#include <string>

// The host on a desktop: logs each message, opens web pages for "forward" (http and https only), and
// answers offer-wall checks and shares as the command line says, so every coin path can be played, and
// answers the walkthrough book with the game's replay of the level's solution.
class DesktopHost : public HostChannel {
public:
    DesktopHost(std::optional<int> offerWallPoints, bool shareSucceeds)
        : offerWallPoints_(offerWallPoints), shareSucceeds_(shareSucceeds) {}
    void send(const std::string& message) override;

private:
    void openInBrowser(const std::string& url);
    std::optional<int> offerWallPoints_;
    bool shareSucceeds_;
};
