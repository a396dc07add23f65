#pragma once

#include <string>

// Reading the game's host messages, for the hosts that act on them.
class HostMessage {
public:
    // The value of a string field of a message, unescaped; empty when absent.
    static std::string stringField(const std::string& message, const std::string& name);
    // Only http and https addresses, in one piece, are ever opened.
    static bool isWebAddress(const std::string& url);
};
