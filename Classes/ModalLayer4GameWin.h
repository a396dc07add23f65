#pragma once

#include "ModalLayer.h"
#include "engine/render/Label.h"

class GameScene;

// The won dialog: a cheering figure slides in; level list, replay or the next level.
class ModalLayer4GameWin : public ModalLayer {
public:
    static ModalLayer4GameWin* create();
    bool init() override;
    void onCreateMenu() override;
    // The message label exists from creation, so the level can set its text before the dialog enters.
    virtual engine::Label* getMessageLabel() { return messageLabel; }
    virtual void setMessageLabel(engine::Label* label) { messageLabel = label; }

    void gotoLevelSelectSceneCallback(engine::Node* sender);
    void restart();
    void toNext();

private:
    GameScene* level() const;
    engine::RefPtr<engine::Label> messageLabel;
};
