/*
 * Sets the engine's language at launch from the first source that has an answer, and stores the
 * player's later choice under one key.
 */
#include "LanguageSetting.h"

#include "engine/app/Director.h"
#include "engine/platform/SettingsStore.h"

using engine::Language;

void LanguageSetting::applyAtLaunch(const std::string& systemLocale, std::optional<Language::Code> forced) {
    if (forced) {
        // Not written to the settings, so a choice stored earlier outlasts a forced run.
        Language::set(*forced);
        return;
    }
    std::string stored = engine::Director::get()->settings().getString(Key, "");
    Language::set(Language::fromTag(stored.empty() ? systemLocale : stored));
}

void LanguageSetting::choose(Language::Code code) {
    Language::set(code);
    engine::SettingsStore& settings = engine::Director::get()->settings();
    settings.setString(Key, Language::tag(code));
    settings.flush();
}

Language::Code LanguageSetting::other() {
    return Language::isEnglish() ? Language::Code::Chinese : Language::Code::English;
}
