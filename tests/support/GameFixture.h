#pragma once

#include "GameScene.h"
#include "common/GameSession.h"
#include "engine/app/Director.h"
#include "engine/app/HeadlessDriver.h"
#include "engine/audio/SilentAudio.h"
#include "engine/scene/Scene.h"
#include "headless/RecordingHost.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Launches the game headless on a fresh data directory, with a recording host.
class GameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "wobblix-game-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        keptDataDir_ = pattern;
    }
    void TearDown() override {
        stop();
        std::error_code ignored;
        std::filesystem::remove_all(keptDataDir_, ignored);
    }

    void launch(int level = -1) {
        engine::HeadlessDriver::Options options;
        options.dataDir = keptDataDir_;
        options.seed = 7;
        options.surfaceWidth = surfaceWidth;
        options.surfaceHeight = surfaceHeight;
        driver = std::make_unique<engine::HeadlessDriver>(options);
        host = std::make_unique<RecordingHost>();
        session = std::make_unique<GameSession>(host.get(), level);
        session->setLanguage("", language);
        session->launch();
        driver->frames(1);
    }

    // Ends the game as a killed process would; launch() again reuses the same data directory.
    void stop() {
        if (!driver) {
            return;
        }
        engine::Director::get()->reset(false);
        engine::Language::set(engine::Language::Code::Chinese);
        session.reset();
        host.reset();
        driver.reset();
    }

    engine::Node* runningLayer() const {
        engine::Scene* scene = engine::Director::get()->currentScene();
        return scene && !scene->getChildren().empty() ? scene->getChildren().front() : nullptr;
    }
    template <class T> T* running() const { return dynamic_cast<T*>(runningLayer()); }
    GameScene* level() const { return running<GameScene>(); }
    engine::SilentAudio& audio() const { return *driver->silentAudio(); }
    std::vector<std::string> effectsPlayed() const {
        std::vector<std::string> files;
        for (const auto& call : audio().calls()) {
            if (call.channel == engine::AudioEvent::Channel::Effect &&
                call.op == engine::AudioEvent::Op::Play && call.id != 0) {
                files.push_back(call.file);
            }
        }
        return files;
    }

    // Plays frames until the condition holds or the seconds of game time are up; whether it came to hold.
    bool waitUntil(const std::function<bool()>& condition, double seconds) {
        for (long frame = 0; frame < static_cast<long>(seconds * 60); ++frame) {
            if (condition()) {
                return true;
            }
            driver->frames(1);
        }
        return condition();
    }

    // The surface of the next launch(), in pixels.
    int surfaceWidth = 1340;
    int surfaceHeight = 640;
    // The language of the next launch(); none: the settings' choice, else Chinese.
    std::optional<engine::Language::Code> language;
    std::unique_ptr<engine::HeadlessDriver> driver;
    std::unique_ptr<RecordingHost> host;
    std::unique_ptr<GameSession> session;

private:
    std::string keptDataDir_;
};
