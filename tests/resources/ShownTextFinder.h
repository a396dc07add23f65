#pragma once

#include <string>
#include <string_view>
#include <vector>

// The Chinese texts a C++ source can show a player: its string literals with Chinese in them, less those
// on a line that writes to the log, which no player reads, and the name of Chinese in its own words, which
// every language shows as it is.
class ShownTextFinder {
public:
    struct Found {
        std::string text;
        int line = 0;
    };
    static std::vector<Found> find(std::string_view source);
    static bool hasChinese(std::string_view text);
};
