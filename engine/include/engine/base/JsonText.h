#pragma once

#include <string>

namespace engine {

// Text as a JSON string, for every line the program writes for other programs to parse (host messages, runner
// events, scene dumps, settings values): quotes, backslashes and control characters escaped, and bytes that
// are not UTF-8 replaced by U+FFFD, so that the line always parses whatever the text held.
class JsonText {
public:
    static std::string quote(const std::string& text);
    // The same without the surrounding quotes, for a string put together piece by piece.
    static std::string escape(const std::string& text);
};

} // namespace engine
