#pragma once

#include <optional>
#include <string>

// The book's message to the host, read back by the hosts that answer it with the game's own replay.
class WalkthroughRequest {
public:
    // The level a "gameRaiders" message asks the walkthrough of; nothing for any other message.
    static std::optional<int> levelAsked(const std::string& message);
    // What such a host does: asks the game for the replay once the book's click has been handled.
    static bool answerWithReplay(const std::string& message);
};
