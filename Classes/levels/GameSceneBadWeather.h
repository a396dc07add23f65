#pragma once

#include "GameScene.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Sprite.h"

// Level 15: under a blazing sun the man collapses after twelve seconds. Drag the sun down behind the hills:
// the moon rises as the sun sinks, night falls and a cool breeze saves him.
class GameSceneBadWeather : public GameScene {
public:
    // Tags in the actors batch.
    static constexpr int DayTag = 10;
    static constexpr int NightTag = 11;
    static constexpr int CaptionTag = 12;
    // The man's collapse.
    static constexpr int DyingTag = 10;

    static GameSceneBadWeather* create();
    bool init() override;
    bool initScene() override;

    virtual engine::Sprite* getsun() { return sun; }
    virtual void setsun(engine::Sprite* sprite) { sun = sprite; }
    virtual engine::Sprite* getMoon() { return moon; }
    virtual void setMoon(engine::Sprite* sprite) { moon = sprite; }
    virtual engine::Sprite* getMan() { return man; }
    virtual void setMan(engine::Sprite* sprite) { man = sprite; }
    virtual void updategameOverAnimation(float dt);
    virtual void gameOverAnimation();
    virtual void gameWinAnimation();

    bool getIsFirstTick() const { return isFirstTick; }
    bool getIsDecided() const { return isDecided; }

protected:
    void levelTouchMoved(engine::Touch& touch) override;

private:
    engine::Sprite* addCaption(const char* frame, float fadeIn);
    void fanHimself();
    void collapse();
    void nightComes();
    void lowerSun(float by);

    engine::RefPtr<engine::Sprite> sun;
    engine::RefPtr<engine::Sprite> moon;
    engine::RefPtr<engine::Sprite> man;
    bool isFirstTick = true;
    bool isDecided = false;
};
