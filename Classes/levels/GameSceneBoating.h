#pragma once

#include "GameScene.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Sprite.h"

#include <vector>

// Level 14: a man in a rowing boat, the finish on the far right and five wind flags. Tapping the boat rows
// him backwards off the screen; once every flag points left the finish can be dragged to him.
class GameSceneBoating : public GameScene {
public:
    static constexpr int BannerCount = 5;

    static GameSceneBoating* create();
    bool init() override;
    bool initScene() override;

    virtual engine::Sprite* getMaster() { return master; }
    virtual void setMaster(engine::Sprite* sprite) { master = sprite; }
    virtual engine::Sprite* getBanner1() { return banner1; }
    virtual void setBanner1(engine::Sprite* sprite) { banner1 = sprite; }
    virtual engine::Sprite* getBanner2() { return banner2; }
    virtual void setBanner2(engine::Sprite* sprite) { banner2 = sprite; }
    virtual engine::Sprite* getBanner3() { return banner3; }
    virtual void setBanner3(engine::Sprite* sprite) { banner3 = sprite; }
    virtual engine::Sprite* getBanner4() { return banner4; }
    virtual void setBanner4(engine::Sprite* sprite) { banner4 = sprite; }
    virtual engine::Sprite* getBanner5() { return banner5; }
    virtual void setBanner5(engine::Sprite* sprite) { banner5 = sprite; }
    virtual engine::Sprite* getEndPoint() { return endPoint; }
    virtual void setEndPoint(engine::Sprite* sprite) { endPoint = sprite; }
    virtual const std::vector<engine::RefPtr<engine::Sprite>>& getBannerArray() { return bannerArray; }
    // Changes the array alone, not banner1 to banner5; review and the turning of flags follow the
    // array.
    virtual void setBannerArray(const std::vector<engine::RefPtr<engine::Sprite>>& flags) {
        bannerArray = flags;
    }

    virtual void initMasterAndBackground();
    virtual void initBanner();
    virtual void initEndPoint();
    virtual void masterAnimation();
    virtual void reviewDied();
    // Keeps the finish locked until each flag in a non-empty array points left.
    virtual bool review();
    virtual void setFlipXAnimation(engine::Sprite* sprite);
    virtual void endPointAnimation();
    virtual void masterWinAnimation();
    virtual void win();
    virtual void over();

    bool getIsEndPointMoved() const { return isEndPointMoved; }
    bool getIsRowing() const { return isRowing; }
    // A flag's mark: true while it points left.
    static bool facesLeft(const engine::Node* flag);

protected:
    bool levelTouchBegan(engine::Touch& touch) override;
    void levelTouchMoved(engine::Touch& touch) override;
    void levelTouchEnded(engine::Touch& touch) override;
    void levelTouchCutByPause(engine::Touch& touch) override;

private:
    engine::Sprite* addBanner(engine::Point offset, bool left);
    void toggleBanner(engine::Sprite* flag);
    // The end of a drag of the finish: it snaps to the boat or goes home.
    void letGoOfFinish();
    static void setFacesLeft(engine::Node* flag, bool left);

    std::vector<engine::RefPtr<engine::Sprite>> bannerArray;
    engine::RefPtr<engine::Sprite> master;
    engine::RefPtr<engine::Sprite> banner1;
    engine::RefPtr<engine::Sprite> banner2;
    engine::RefPtr<engine::Sprite> banner3;
    engine::RefPtr<engine::Sprite> banner4;
    engine::RefPtr<engine::Sprite> banner5;
    engine::RefPtr<engine::Sprite> endPoint;
    // Set by the first drag step and cleared when the finish springs back; while set, a release
    // turns no flag.
    bool isEndPointMoved = false;
    // Set by a tap on the boat and cleared by reviewDied at the end of the stroke.
    bool isRowing = false;
};
