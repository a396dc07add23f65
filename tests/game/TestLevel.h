/*
 * Builds a bare level through the two-phase path of create and init, then counts the touches that
 * reach its handlers. What a tap does is left to the callback the test stores.
 */
#pragma once

#include "GameScene.h"
#include "engine/input/Touch.h"

#include <functional>

// A level for tests: a given tag, two hints, and a tap that wins (or loses) it.
class TestLevel : public GameScene {
public:
    static TestLevel* create(int tag) {
        auto* level = new TestLevel();
        // The tag has to be stored before init runs, because init passes it on to setLevelTag.
        level->tag_ = tag;
        if (!level->init()) {
            level->release();
            return nullptr;
        }
        level->autorelease();
        return level;
    }
    bool init() override {
        if (!initWithTextureName(nullptr)) {
            return false;
        }
        setLevelTag(tag_);
        return true;
    }
    bool initScene() override {
        getMessages().push_back("hint one");
        getMessages().push_back("hint two");
        return true;
    }
    using GameScene::addActor;
    using GameScene::startMusic;
    void levelTouchMoved(engine::Touch&) override { ++moves; }
    void levelTouchCancelled(engine::Touch&) override { ++cancels; }
    void levelTouchEnded(engine::Touch&) override {
        ++taps;
        // With no callback set a tap is only counted; calling an empty std::function would throw.
        if (onTap) {
            onTap(this);
        }
    }
    std::function<void(TestLevel*)> onTap;
    int taps = 0;
    int moves = 0;
    int cancels = 0;

private:
    int tag_ = 0;
};
