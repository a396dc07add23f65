/*
 * Holds one shared object whose coins and sound flags are loaded from the settings store in init
 * and written back by their setters. shareConfig creates it on first use and purge drops it, so
 * the next call reads the store again. addScore changes the coins and also adds the change to
 * scoreChange, while the DMScore total is read from the store at each getDMScore. Sums are made in
 * long long and clamped, so they do not wrap.
 */
#include "GameConfig.h"

#include "MoreVersionText.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/SettingsStore.h"

#include <climits>

namespace {

GameConfig* sharedConfig = nullptr;

constexpr const char* KeyEffect = "key_b_effect";
constexpr const char* KeyBackgroundMusic = "key_b_background_music";
constexpr const char* KeyScore = "key_score";
constexpr const char* KeyDMScore = "key_DMScore";
constexpr int NeverStored = -999;

engine::SettingsStore& store() {
    return engine::Director::get()->settings();
}

// INT_MAX + 10 arrives here as a long long and comes back as INT_MAX.
int clampToInt(long long value) {
    if (value > INT_MAX) {
        return INT_MAX;
    }
    if (value < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

} // namespace

GameConfig* GameConfig::shareConfig() {
    if (!sharedConfig) {
        sharedConfig = new GameConfig();
        sharedConfig->init();
    }
    return sharedConfig;
}

void GameConfig::purge() {
    if (sharedConfig) {
        sharedConfig->release();
        sharedConfig = nullptr;
    }
}

bool GameConfig::init() {
    isPause = false;
    isMute4BackgroundMusic = store().getBool(KeyBackgroundMusic, false);
    isMute4Effect = store().getBool(KeyEffect, false);
    score = store().getInt(KeyScore, NeverStored);
    isPass = false;
    isHidden = true;
    setScoreChange(0);
    // The type is named because a bare {} would pick the const char* overload as a null pointer
    // and clear nothing.
    setMoreVersion(std::vector<MoreVersionEntry>{});
    // Tested before the below-zero case, since -999 is negative too and a first start must get 100
    // coins.
    if (getScore() == NeverStored) {
        setScore(100);
    } else if (score < 0) {
        // A stored debt is no balance a player can have: it would play as negative coins.
        engine::Log::warning(engine::Log::format("Stored coins %d are below zero; playing with 0", score));
        // Changed in memory only; the stored value stays until the next setScore or addScore.
        score = 0;
    }
    return true;
}

void GameConfig::setIsMute4Effect(bool value) {
    isMute4Effect = value;
    store().setBool(KeyEffect, value);
    store().flush();
}

void GameConfig::setIsMute4BackgroundMusic(bool value) {
    isMute4BackgroundMusic = value;
    store().setBool(KeyBackgroundMusic, value);
    store().flush();
}

void GameConfig::setSoundMuted(bool muted) {
    setIsMute4BackgroundMusic(muted);
    setIsMute4Effect(muted);
}

void GameConfig::setScore(int value) {
    score = value;
    store().setInt(KeyScore, value);
    store().flush();
}

int GameConfig::saturatingAdd(int a, int b) {
    return clampToInt(static_cast<long long>(a) + b);
}

int GameConfig::saturatingSubtract(int a, int b) {
    return clampToInt(static_cast<long long>(a) - b);
}

// With 100 coins, -30 and then +10 leave 80 and take scoreChange from 0 to -20.
int GameConfig::addScore(int delta) {
    score = saturatingAdd(score, delta);
    store().setInt(KeyScore, score);
    store().flush();
    setScoreChange(saturatingAdd(getScoreChange(), delta));
    return score;
}

int GameConfig::getDMScore() {
    DMScore = store().getInt(KeyDMScore, 0);
    return DMScore;
}

void GameConfig::setDMScore(int value) {
    DMScore = value;
    store().setInt(KeyDMScore, value);
    store().flush();
}

void GameConfig::setMoreVersion(const char* text) {
    if (MoreVersionText::appendTo(moreVersion, text)) {
        engine::Log::info(engine::Log::format("更多版本：%zu", moreVersion.size()));
    }
}
