#pragma once

#include "engine/app/Application.h"
#include "engine/base/Language.h"

#include <optional>
#include <string>

// The game's application: start-up, and what happens when the host goes to the background and back.
class GameApplication : public engine::Application {
public:
    ~GameApplication() override;
    bool onLaunch() override;
    void onBackground() override;
    void onForeground() override;
    // The start screen, or the scene of one level when a developer asked for it.
    void setStartLevel(int tag) {
        startLevel_ = tag;
        hasStartLevel_ = true;
    }

    // The host's locale, and the language a developer asked for, which wins over any choice.
    void setLanguageWish(std::string systemLocale, std::optional<engine::Language::Code> forced) {
        systemLocale_ = std::move(systemLocale);
        forcedLanguage_ = forced;
    }

private:
    std::string systemLocale_;
    std::optional<engine::Language::Code> forcedLanguage_;
    int startLevel_ = 0;
    bool hasStartLevel_ = false;
};
