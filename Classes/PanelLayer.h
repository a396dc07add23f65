#pragma once

#include "ElseScene.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"

class GameScene;

// The head-up panel over every level: coins, hint, skip, walkthrough, pause, and the message frame.
class PanelLayer : public ElseScene {
public:
    static PanelLayer* create();
    bool init() override;
    void onEnter() override;

    virtual engine::Label* getScore() { return score; }
    virtual void setScore(engine::Label* label) { score = label; }
    // The coin drawn just left of the balance, so that the number reads as coins.
    engine::Sprite* getCoin() const { return coin; }
    virtual engine::Node* getMessageNode() { return messageNode; }
    virtual void setMessageNode(engine::Node* node) { messageNode = node; }

    void initLayer();
    void showMessage(const char* text);
    void removeMessage();
    void refreshScore();
    bool isShowingMessage() const;

    void messageCallback(engine::Node* sender);
    void skipCallback(engine::Node* sender);
    void menuCallback(engine::Node* sender);
    void walkthroughCallback();

private:
    GameScene* level() const;
    void placeCoin();
    // Where the message goes in messageNode: the level's place for it.
    engine::Point messagePlace() const;

    engine::Label* score = nullptr;
    engine::Sprite* coin = nullptr;
    engine::RefPtr<engine::Node> messageNode;
};
