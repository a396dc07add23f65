#pragma once

#include <string>

namespace engine {

// The language the player reads. Chinese is the game's own and the default; English is the one other. Texts
// and pictures with words in them look it up when they are made, so a change shows on the next scene built.
class Language {
public:
    enum class Code { Chinese, English };

    static Code current();
    static bool isEnglish() { return current() == Code::English; }
    static void set(Code code);
    // "zh" or "en": the word stored in the settings and passed on the command line.
    static const char* tag(Code code);
    // The language for a tag or a system locale ("en", "en_GB.UTF-8", "en-US", "zh_CN"): English for
    // English, Chinese for anything else, since Chinese is the language the game was written in.
    static Code fromTag(const std::string& tagOrLocale);
};

} // namespace engine
