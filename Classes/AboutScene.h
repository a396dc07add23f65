#pragma once

#include "engine/base/RefPtr.h"
#include "engine/render/SpriteBatch.h"
#include "engine/scene/Layer.h"

namespace engine {
class MenuItem;
class Scene;
class Sprite;
} // namespace engine

// The information screen: one tall picture that scrolls up by itself until the player drags it.
class AboutScene : public engine::Layer {
public:
    static engine::Scene* scene();
    static AboutScene* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void onBackKey() override;
    bool onTouchBegan(engine::Touch& touch) override;
    void onTouchMoved(engine::Touch& touch) override;
    void onTouchEnded(engine::Touch& touch) override;

    virtual engine::SpriteBatch* getAboutSceneactors() { return aboutSceneactors.get(); }
    virtual void setAboutSceneactors(engine::SpriteBatch* batch) { aboutSceneactors = batch; }
    virtual void onCreate();

    void backItemCall(engine::Node* sender);
    // Turns the game to the other language, kept for the next start.
    void switchLanguage(engine::Node* sender);
    engine::Sprite* getInfoSprite() const { return infoSprite; }

private:
    void dragInfo(float fingerDown);
    engine::MenuItem* languageSwitch(engine::Size win);

    engine::RefPtr<engine::SpriteBatch> aboutSceneactors;
    // Null until onCreate has run, then a child of aboutSceneactors.
    engine::Sprite* infoSprite = nullptr;
    bool hasMoved = false;
};
