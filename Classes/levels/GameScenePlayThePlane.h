#pragma once

#include "GameScene.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Sprite.h"

#include <vector>

// Level 5: a shoot-them-up that cannot be won by shooting. Enemies keep falling until one rams the plane;
// dragging the plane off the side of the screen wins.
class GameScenePlayThePlane : public GameScene {
public:
    static constexpr int EnemyTag = 100;
    static constexpr int BulletTag = 200;

    static GameScenePlayThePlane* create();
    bool init() override;
    bool initScene() override;
    void update(float dt) override;

    virtual engine::Sprite* getHero() { return hero; }
    virtual void setHero(engine::Sprite* sprite) { hero = sprite; }
    virtual const std::vector<engine::RefPtr<engine::Sprite>>& getEnemys() { return enemys; }
    virtual void setEnemys(const std::vector<engine::RefPtr<engine::Sprite>>& list) { enemys = list; }
    virtual const std::vector<engine::RefPtr<engine::Sprite>>& getBullets() { return bullets; }
    virtual void setBullets(const std::vector<engine::RefPtr<engine::Sprite>>& list) { bullets = list; }
    // The level's own outcome flag; the base's win and loss set it through these.
    bool getIsGameOver() override { return isGameOver; }
    void setIsGameOver(bool value) override { isGameOver = value; }

    virtual void addBackground();
    virtual void addHero();
    virtual void addEnemy();
    virtual void launchBullet();
    virtual void spriteMoveFinished(engine::Node* node);
    virtual void bombEnemy(engine::Sprite* enemy);
    virtual void bombHero();

    int getEnemyCount() const { return enemyCount; }

protected:
    void levelTouchMoved(engine::Touch& touch) override;

private:
    void checkCollisions();
    engine::Rect heroInnerBox() const;
    void escapeIfOffScreen();

    engine::RefPtr<engine::Sprite> hero;
    std::vector<engine::RefPtr<engine::Sprite>> enemys;
    std::vector<engine::RefPtr<engine::Sprite>> bullets;
    bool isGameOver = false;
    int enemyCount = 0;
};
