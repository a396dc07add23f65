/*
 * Keeps one process-wide language, Chinese until set, and maps it to and from tags. Relaxed
 * atomics suffice because no other data is published with the value.
 */
#include "engine/base/Language.h"

#include <atomic>
#include <cctype>

namespace engine {

namespace {
std::atomic<Language::Code> chosen{Language::Code::Chinese};
}

Language::Code Language::current() {
    return chosen.load(std::memory_order_relaxed);
}

void Language::set(Code code) {
    chosen.store(code, std::memory_order_relaxed);
}

const char* Language::tag(Code code) {
    return code == Code::English ? "en" : "zh";
}

Language::Code Language::fromTag(const std::string& tagOrLocale) {
    // The third character must not be a letter: "en", "EN-us" and "en_GB" are English, while
    // "eng", "e" and empty text give Chinese.
    bool english = tagOrLocale.size() >= 2 &&
                   std::tolower(static_cast<unsigned char>(tagOrLocale[0])) == 'e' &&
                   std::tolower(static_cast<unsigned char>(tagOrLocale[1])) == 'n' &&
                   (tagOrLocale.size() == 2 || !std::isalpha(static_cast<unsigned char>(tagOrLocale[2])));
    return english ? Code::English : Code::Chinese;
}

} // namespace engine
