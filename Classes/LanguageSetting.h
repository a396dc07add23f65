#pragma once

#include "engine/base/Language.h"

#include <optional>
#include <string>

// Which language the game speaks: the one asked for at launch (a developer's command line), else the one the
// player chose on the information screen, kept in the settings, else the system's.
class LanguageSetting {
public:
    static constexpr const char* Key = "key_language";

    // systemLocale: the host's locale ("en_GB.UTF-8", "en-US", "zh-CN"); empty when the host has none to
    // give, which reads as Chinese.
    static void applyAtLaunch(const std::string& systemLocale, std::optional<engine::Language::Code> forced);
    // The player's choice: spoken from the next screen built on, and kept for the next start.
    static void choose(engine::Language::Code code);
    static engine::Language::Code other();
};
