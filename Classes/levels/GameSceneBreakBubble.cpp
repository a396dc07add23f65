/*
 * Builds a grid of bubbles over a sheet of paper, with a bomb beside it, and offers two endings.
 * Popping the bubbles one by one is counted in breakCallback and ends in a loss after the last.
 * Dragging the bomb is handled by the touch methods: released wholly inside the paper it wins,
 * released elsewhere it blows up and is removed. The exploding flag, set when a blast starts,
 * keeps the bomb from being picked up again.
 */
#include "levels/GameSceneBreakBubble.h"

#include "Utils.h"
#include "VoiceUtil.h"
#include "engine/actions/CallWithNode.h"
#include "engine/actions/Delay.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/Sequence.h"
#include "engine/input/Touch.h"
#include "engine/ui/MenuItem.h"

using engine::Point;

namespace {
// All 45 bubbles popped.
constexpr int LastBubble = 44;
// The grid's upper left bubble sits this far from the window centre; the bubbles are 72 points apart.
constexpr float GridLeft = -288;
constexpr float GridTop = 134;
constexpr float BubbleStep = 72;
// Its bottom edge on the screen's: a bomb cut off at the edge looks like part of the frame.
const Point BombOffset(400, -270);

// Builds a new action on each call: a single pass through the bomb and blast frames.
engine::FiniteAction* explosion() {
    return Utils::createFramesAnimate(
        0.25f, 0.25f, 1,
        {"bomb-1.png", "bomb-2.png", "bomb-3.png", "blast-01.png", "blast-02.png", "blast-03.png"});
}
} // namespace

GameSceneBreakBubble* GameSceneBreakBubble::create() {
    return engine::makeAutoreleased<GameSceneBreakBubble>();
}

bool GameSceneBreakBubble::init() {
    if (!initWithTextureName("break_bubble")) {
        return false;
    }
    setLevelTag(17);
    return true;
}

engine::Point GameSceneBreakBubble::messagePlace() const {
    return {winSize().width - 320, 552};
}

bool GameSceneBreakBubble::initScene() {
    addActor("background.png", middle(), -1);
    setPaper(addActor("paper.png", middle(), -1));
    paper->setTag(PaperTag);
    addReminder();
    getMessages().push_back("干掉这结炮抱！");
    getMessages().push_back("为什么不用炸弹呢？");
    getMessages().push_back("把炸弹拖到纸上即可！");
    addBubbles();
    setBomb(engine::Sprite::fromFrame("bomb-0.png"));
    bomb->setPosition(middle() + BombOffset);
    // Depth 1 puts the bomb in front of the bubbles, whose menu is added at 0.
    addChild(bomb, 1);
    startMusic("break_bubble_background.mp3");
    return true;
}

void GameSceneBreakBubble::addReminder() {
    engine::Sprite* remind = engine::Sprite::fromFrame("remind.png");
    remind->setPosition(middle());
    addChild(remind, 1, ReminderTag);
    // The faded sprite stays in the scene until a touch or the first pop removes it.
    remind->run(engine::Sequence::create(engine::Delay::create(2.0f), engine::FadeOut::create(1.0f)));
}

void GameSceneBreakBubble::addBubbles() {
    setBubbleMenu(engine::Menu::create());
    for (int column = 0; column < Columns; ++column) {
        for (int row = 0; row < Rows; ++row) {
            // Normal and pressed pictures are the same, so a bubble changes its look when toggled
            // and not while held down.
            auto* normal = engine::ImageItem::create("bubbleNormal.png", "bubbleNormal.png", nullptr);
            auto* broken = engine::ImageItem::create("bubbleBreak.png", "bubbleBreak.png", nullptr);
            auto* bubble = engine::ToggleItem::create([this](engine::Node* item) { breakCallback(item); },
                                                      {normal, broken});
            // Columns run right and rows run down: column 2, row 1 lies at 72 * 2 - 288 = -144 and
            // 134 - 72 = 62 from the middle.
            bubble->setPosition(middle() + Point(BubbleStep * column + GridLeft, GridTop - BubbleStep * row));
            bubble->setSelectedIndex(0);
            bubbleMenu->addChild(bubble);
        }
    }
    // With the menu at the origin, the bubble positions above count from the scene's own corner.
    bubbleMenu->setPosition(0, 0);
    addChild(bubbleMenu, 0);
}

void GameSceneBreakBubble::removeReminder() {
    // Both a touch and the first pop come here, so the reminder may already be gone.
    if (engine::Node* remind = childWithTag(ReminderTag)) {
        removeChild(remind, true);
    }
}

void GameSceneBreakBubble::breakCallback(engine::Node* item) {
    if (breakCount == 0) {
        removeReminder();
    }
    auto* bubble = static_cast<engine::ToggleItem*>(item);
    // Index 1 is the broken picture, so the bubble has just popped. Disabling it stops a further
    // tap from toggling it back and counting it twice.
    if (bubble->getSelectedIndex() == 1) {
        bubble->setEnabled(false);
        ++breakCount;
        auto* popped = static_cast<engine::SpriteItem*>(bubble->selectedItem());
        // The animation ends on bubbleBreak.png, the frame the broken item was created with.
        popped->normalSprite()->run(Utils::createFramesAnimate(
            0.3f, 0.3f, 1, {"broken1.png", "broken2.png", "broken1.png", "bubbleBreak.png"}));
        VoiceUtil::playEffect("break_bubble_boom.mp3", false);
    }
    // The 45th pop raises the count above 44. Finishing the bubbles by hand loses the level.
    if (breakCount > LastBubble) {
        gameOver(nullptr, "真捏完泡泡\n 无聊 ！");
    }
}

bool GameSceneBreakBubble::levelTouchBegan(engine::Touch& touch) {
    removeReminder();
    // The parent test covers a wasted bomb, which blastCallback has taken out of the scene.
    isDragBomb = !bombExploding && checkTouch(touch, bomb) && bomb->getParent() != nullptr;
    return true;
}

void GameSceneBreakBubble::levelTouchMoved(engine::Touch& touch) {
    if (isDragBomb) {
        bomb->setPosition(toLocal(touch.getLocation()));
    }
}

void GameSceneBreakBubble::levelTouchEnded(engine::Touch& touch) {
    // No movement is required: pressing the bomb and lifting the finger sets it off where it
    // stands.
    if (!checkTouch(touch, bomb) || !isDragBomb) {
        return;
    }
    VoiceUtil::playEffect("boom.mp3", false);
    if (bombInsidePaper()) {
        blowUpThePaper();
    } else {
        wasteTheBomb();
    }
}

bool GameSceneBreakBubble::bombInsidePaper() const {
    // The comparisons are strict, so a bomb that shares an edge with the paper is not inside: with
    // both left edges at 100 the test fails.
    engine::Rect sheet = paper->boundingBox();
    engine::Rect dropped = bomb->boundingBox();
    return sheet.minX() < dropped.minX() && dropped.maxX() < sheet.maxX() && sheet.minY() < dropped.minY() &&
           dropped.maxY() < sheet.maxY();
}

void GameSceneBreakBubble::explode(engine::FiniteAction* then) {
    bombExploding = true;
    // The given action runs after the last blast frame and receives the bomb as its node.
    bomb->run(engine::Sequence::create(explosion(), then));
}

void GameSceneBreakBubble::blowUpThePaper() {
    explode(engine::CallWithNode::create([this](engine::Node* node) { gameWin(node, "啊哈哈，你赢了"); }));
    // Only the bubbles and the paper are hidden; the bomb must stay visible because the explosion
    // plays on it.
    bubbleMenu->setVisible(false);
    paper->setVisible(false);
}

void GameSceneBreakBubble::wasteTheBomb() {
    explode(engine::CallWithNode::create([this](engine::Node* node) { blastCallback(node); }));
}

void GameSceneBreakBubble::blastCallback(engine::Node* sprite) {
    // With the bomb gone the win is out of reach, and popping the remaining bubbles leads to the
    // loss.
    sprite->removeFromParent(true);
}
