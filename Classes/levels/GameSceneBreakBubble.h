#pragma once

#include "GameScene.h"
#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Menu.h"

#include <cstdint>

// Level 17: a sheet of bubble wrap and a bomb. Popping the last of the 45 bubbles loses; the bomb
// dropped right inside the sheet blows it away and wins.
class GameSceneBreakBubble : public GameScene {
public:
    // The reminder on the level, and the sheet in the batch, carry this tag.
    static constexpr int ReminderTag = 1;
    static constexpr int PaperTag = 1;
    static constexpr int Columns = 9;
    static constexpr int Rows = 5;

    static GameSceneBreakBubble* create();
    bool init() override;
    bool initScene() override;
    // Above the bubble wrap, whose top right corner the usual place would hide.
    engine::Point messagePlace() const override;

    virtual engine::Menu* getBubbleMenu() { return bubbleMenu; }
    virtual void setBubbleMenu(engine::Menu* menu) { bubbleMenu = menu; }
    virtual engine::Sprite* getPaper() { return paper; }
    virtual void setPaper(engine::Sprite* sprite) { paper = sprite; }
    virtual engine::Sprite* getBomb() { return bomb; }
    virtual void setBomb(engine::Sprite* sprite) { bomb = sprite; }

    virtual void breakCallback(engine::Node* item);
    virtual void blastCallback(engine::Node* sprite);

    int getBreakCount() const { return breakCount; }
    bool getIsDragBomb() const { return isDragBomb; }

protected:
    bool levelTouchBegan(engine::Touch& touch) override;
    void levelTouchMoved(engine::Touch& touch) override;
    void levelTouchEnded(engine::Touch& touch) override;

private:
    void addReminder();
    void addBubbles();
    void removeReminder();
    bool bombInsidePaper() const;
    void explode(engine::FiniteAction* then);
    void blowUpThePaper();
    void wasteTheBomb();

    engine::RefPtr<engine::Menu> bubbleMenu;
    engine::RefPtr<engine::Sprite> paper;
    engine::RefPtr<engine::Sprite> bomb;
    bool isDragBomb = false;
    std::int16_t breakCount = 0;
    // Its explosion has started: it can no longer be dragged, nor set off a second time.
    bool bombExploding = false;
};
