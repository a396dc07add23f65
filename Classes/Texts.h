#pragma once

#include <string>

// The words the game shows, in the player's language. The game is written in Chinese and its Chinese texts
// are the keys of the English catalogue ("en.po" among the resources), so a text is always shown: in
// Chinese as written, in English as translated, and in Chinese when the catalogue lacks it or cannot be read.
class Texts {
public:
    static std::string shown(const std::string& chinese);
    static std::string shown(const char* chinese) { return shown(std::string(chinese ? chinese : "")); }
    // The catalogue is read again on the next English text: tests that point the resources elsewhere.
    static void forget();

private:
    static const std::string* english(const std::string& chinese);
};
