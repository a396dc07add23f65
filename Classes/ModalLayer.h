#pragma once

#include "ElseScene.h"
#include "engine/render/Label.h"
#include "engine/ui/Menu.h"

// Base of every dialog: darkens what lies beneath, takes every touch, and hands the touches that begin
// on its own items to its menu.
class ModalLayer : public ElseScene {
public:
    bool init() override;
    void onEnter() override;
    void onExit() override;

    bool onTouchBegan(engine::Touch& touch) override;
    void onTouchMoved(engine::Touch& touch) override;
    void onTouchEnded(engine::Touch& touch) override;
    void onTouchCancelled(engine::Touch& touch) override;

    virtual engine::Menu* getMenu() { return menu; }
    virtual void setMenu(engine::Menu* value) { menu = value; }
    virtual bool getTouchMenu() { return touchMenu; }
    virtual void setTouchMenu(bool value) { touchMenu = value; }
    virtual void onCreateMenu() = 0;

protected:
    void createBackground();
    // The label of a won or lost level's text: centred in a 320 × 190 box.
    static engine::Label* makeMessageLabel(const char* text);
    // The window centre, around which every dialog is laid out.
    engine::Point middle() const;

    engine::Menu* menu = nullptr;
    bool touchMenu = false;
};
