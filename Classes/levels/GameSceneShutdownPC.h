#pragma once

#include "GameScene.h"
#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Sprite.h"

// Level 1: switch the computer off. The twinkling star electrocutes the man; the power button wins.
class GameSceneShutdownPC : public GameScene {
public:
    static GameSceneShutdownPC* create();
    bool init() override;
    bool initScene() override;
    // Right of the hero and under the caption, which completes as the greeting appears.
    engine::Point messagePlace() const override;

    virtual engine::Sprite* getStar() { return star; }
    virtual void setStar(engine::Sprite* sprite) { star = sprite; }
    virtual engine::Sprite* getProtagonist() { return protagonist; }
    virtual void setProtagonist(engine::Sprite* sprite) { protagonist = sprite; }
    virtual engine::Sprite* getBtnDown() { return btnDown; }
    virtual void setBtnDown(engine::Sprite* sprite) { btnDown = sprite; }
    virtual engine::Sprite* getPcScreen() { return pcScreen; }
    virtual void setPcScreen(engine::Sprite* sprite) { pcScreen = sprite; }
    virtual void gameOverAnimation();
    virtual void gameWinAnimation();
    virtual void gameWinAnimation2();

    // The introduction: three words fade in one after the other, then the star appears.
    void message1FadeIn();
    void message2FadeIn(engine::Node* node);
    void message3FadeIn(engine::Node* node);
    void startTouchGame();

protected:
    void levelTouchEnded(engine::Touch& touch) override;

private:
    // Fades a word in over a second, then runs the next step of the introduction.
    void fadeInWord(const char* frame, engine::Point offset, engine::FiniteAction* next);

    engine::RefPtr<engine::Sprite> star;
    engine::RefPtr<engine::Sprite> protagonist;
    engine::RefPtr<engine::Sprite> btnDown;
    engine::RefPtr<engine::Sprite> pcScreen;
};
