#pragma once

#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

// A running scene with one node in it, driven by real frames of the director.
class ActionTestScene : public ::testing::Test {
protected:
    static constexpr float frame = 1.0f / 60;

    void SetUp() override {
        engine::Director::get()->startWith(engine::Scene::create());
        node = engine::Node::create();
        scene()->addChild(node);
    }

    void TearDown() override {
        engine::Log::setSink(previousSink_);
        engine::Director::get()->reset();
    }

    engine::Scene* scene() const { return engine::Director::get()->currentScene(); }

    void frames(int count, float dt = frame) {
        for (int i = 0; i < count; ++i) {
            engine::Director::get()->drawFrame(dt);
        }
    }

    // Collects warnings from here on; the fixture puts the previous sink back.
    void recordLog() {
        previousSink_ = engine::Log::setSink(
            [this](engine::LogLevel, const std::string& line) { logged.push_back(line); });
    }

    engine::Node* node = nullptr;
    std::vector<std::string> logged;

private:
    engine::Log::Sink previousSink_;
};
