/*
 * Declares a modal layer that keeps its message label in a RefPtr, so the label's lifetime does
 * not hang on its place in the node tree; virtual accessors let callers read or replace it.
 */
#pragma once

#include "ModalLayer.h"
#include "engine/render/Label.h"

class GameScene;

// The game-over dialog: a crying figure hops; level list or replay.
class ModalLayer4GameOver : public ModalLayer {
public:
    static ModalLayer4GameOver* create();
    bool init() override;
    void onCreateMenu() override;
    virtual engine::Label* getMessageLabel() { return messageLabel; }
    virtual void setMessageLabel(engine::Label* label) { messageLabel = label; }

    void gotoLevelSelectSceneCallback(engine::Node* sender);
    void restart(engine::Node* sender);

private:
    GameScene* level() const;
    engine::RefPtr<engine::Label> messageLabel;
};
