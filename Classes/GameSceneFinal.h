#pragma once

#include "GameScene.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/Menu.h"

class ShareLayer;

// The screen after the last level: congratulations, home and level-list buttons, and either the host's
// next game or the promise of more levels with the share panel.
class GameSceneFinal : public GameScene {
public:
    static GameSceneFinal* create();
    // Replaces the level set-up: no sheet, panel, coin overlay, keys or offer-wall check.
    bool init() override;
    bool initScene() override;

    virtual engine::Menu* getMenu() { return menu.get(); }
    virtual void setMenu(engine::Menu* value) { menu = value; }
    virtual ShareLayer* getShareLayer() { return shareLayer.get(); }
    virtual void setShareLayer(ShareLayer* layer);

    void gotoMoreVersionCallback();
    void gotoHomeCallback();
    void gotoLevelSelectCallback();

protected:
    // Its buttons are menus with touches of their own; the screen itself takes none.
    void registerLevelTouches() override {}

private:
    void buildMoreVersion(engine::Point m, engine::Size win);
    void buildComingSoon(engine::Point m);
    engine::MenuItem* homeButton(engine::Point at);
    engine::MenuItem* listButton(engine::Point at);
    void addHeadline(const char* text);

    engine::RefPtr<engine::Menu> menu;
    engine::RefPtr<ShareLayer> shareLayer;
};
