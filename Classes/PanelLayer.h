#pragma once

#include "ElseScene.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"

#include <deque>
#include <string>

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
    // Dropped while another message shows.
    void showMessage(const char* text);
    // Shown now, or as soon as the message up has gone.
    void showMessageWhenFree(const char* text);
    // The player is told the balance cannot pay: at once in place of a level's message, or after a
    // hint, which the player paid for and keeps to the end.
    void refuseForTooFewCoins();
    void removeMessage();
    void refreshScore();
    bool isShowingMessage() const;

    void messageCallback(engine::Node* sender);
    void skipCallback(engine::Node* sender);
    void menuCallback(engine::Node* sender);
    void walkthroughCallback();

private:
    enum class Bubble { Level, Hint, Refusal };
    struct Waiting {
        std::string text;
        Bubble kind;
    };

    GameScene* level() const;
    void showBubble(const std::string& text, Bubble kind);
    void waitForFreeBubble(const std::string& text, Bubble kind);
    void showNextWaiting();
    void placeCoin();
    // Where the message goes in messageNode: the level's place for it.
    engine::Point messagePlace() const;

    engine::Label* score = nullptr;
    engine::Sprite* coin = nullptr;
    engine::RefPtr<engine::Node> messageNode;
    Bubble shown = Bubble::Level;
    std::deque<Waiting> waiting;
};
