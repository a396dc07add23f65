/*
 * Drives level 17 through simulated touches and checks how it is laid out, lost and won: popping
 * the forty-fifth bubble loses, while letting the bomb go wholly inside the sheet wins. The
 * fixture launches the level before a test body runs, and its helpers turn bubble indices and bomb
 * moves into presses, moves and releases on the shared driver. Results are then read from the
 * running level, from its dialogs and from the count of sounds played. Timing matters: a blast
 * runs for about 0.4 seconds before its outcome shows, so tests wait that long or deliberately act
 * within it.
 */
#include "GameFixture.h"
#include "LevelControler.h"
#include "LevelOutcome.h"
#include "Utils.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/FrameCache.h"
#include "engine/ui/MenuItem.h"
#include "levels/GameSceneBreakBubble.h"

#include <algorithm>
#include <gtest/gtest.h>

using engine::Point;
using Level = GameSceneBreakBubble;

namespace {

constexpr const char* LoseText = "真捏完泡泡\n 无聊 ！";
constexpr const char* WinText = "啊哈哈，你赢了";
constexpr const char* PopSound = "break_bubble_boom.mp3";
constexpr Point BombRest{1070, 50};

// Bubble (column, row): 72 points apart from (382, 454), rows going down.
Point bubbleAt(int column, int row) {
    // Column 8, row 4 gives (382 + 576, 454 - 288) = (958, 166), the bottom right bubble; y grows
    // upwards, hence the minus.
    return Point(382 + 72 * column, 454 - 72 * row);
}

class BreakBubbleTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        launch(17);
        // The helpers dereference bubbles() unchecked, so a launch that ended in another scene
        // must stop here; a fatal failure in SetUp keeps the test body from running.
        ASSERT_NE(bubbles(), nullptr);
    }

    // Looked up on each call rather than stored, so the helpers still reach the right level after
    // a test has called stop() and launch() again.
    Level* bubbles() const { return running<Level>(); }
    engine::Sprite* bomb() const { return bubbles()->getBomb(); }
    // Relies on the menu holding its items column by column, five to a column: bubble(3, 2) is
    // child 3 * 5 + 2 = 17. The index is not checked, so column must stay within 0 to 8 and row
    // within 0 to 4.
    engine::ToggleItem* bubble(int column, int row) const {
        return static_cast<engine::ToggleItem*>(
            bubbles()->getBubbleMenu()->getChildren()[column * 5 + row].get());
    }
    // Pops the first count bubbles, column by column.
    void pop(int count) {
        for (int i = 0; i < count; ++i) {
            // Same order as the menu's children: i = 43 is column 8, row 3, so pop(44) leaves just
            // bubble (8, 4) whole.
            driver->tap(bubbleAt(i / 5, i % 5));
        }
    }
    // Carries the bomb from where it lies to the point and lets go there.
    void dropBomb(Point at) {
        // The press has to land on the bomb to pick it up, so its current position is read here
        // instead of assuming BombRest; this lets a test drop it a second time from wherever it
        // lies.
        driver->press(bomb()->getPosition());
        driver->move(at);
        driver->release(at);
    }
    // The level still hands out the bomb after taking it off the scene, so a null parent, not a
    // null bomb, marks a spent one.
    bool bombInScene() const { return bomb()->getParent() != nullptr; }
    static engine::Size frameSize(const char* name) {
        engine::SpriteFrame* frame = engine::FrameCache::shared().frame(name);
        // An unknown frame name yields a default Size instead of a null dereference.
        return frame ? frame->originalSize() : engine::Size();
    }
};

} // namespace

TEST_F(BreakBubbleTest, LaysOutTheSheetFortyFiveBubblesTheReminderAndTheBomb) {
    EXPECT_EQ(bubbles()->getMessages(),
              (std::vector<std::string>{"干掉这结炮抱！", "为什么不用炸弹呢？", "把炸弹拖到纸上即可！"}));
    EXPECT_EQ(audio().currentMusic(), "break_bubble_background.mp3");
    const auto& actors = bubbles()->getActors()->getChildren();
    ASSERT_EQ(actors.size(), 2u);
    EXPECT_EQ(actors[1], bubbles()->getPaper());
    EXPECT_EQ(bubbles()->getPaper()->getPosition(), Point(670, 320));
    EXPECT_EQ(bubbles()->getPaper()->getTag(), Level::PaperTag);
    EXPECT_EQ(bubbles()->getPaper()->getZOrder(), -1);

    const auto& items = bubbles()->getBubbleMenu()->getChildren();
    ASSERT_EQ(items.size(), 45u);
    for (int column = 0; column < 9; ++column) {
        for (int row = 0; row < 5; ++row) {
            EXPECT_EQ(bubble(column, row)->getPosition(), bubbleAt(column, row)) << column << "," << row;
            EXPECT_EQ(bubble(column, row)->getSelectedIndex(), 0);
        }
    }
    EXPECT_EQ(bubbles()->getBubbleMenu()->getPosition(), Point(0, 0));
    EXPECT_EQ(bubbles()->getBubbleMenu()->getParent(), bubbles());
    EXPECT_EQ(bomb()->getPosition(), BombRest);
    EXPECT_EQ(bomb()->getParent(), bubbles());
    EXPECT_EQ(bomb()->getZOrder(), 1);

    // The reminder waits two seconds, fades over one and stays, transparent.
    engine::Node* remind = bubbles()->childWithTag(Level::ReminderTag);
    ASSERT_NE(remind, nullptr);
    EXPECT_EQ(remind->getPosition(), Point(670, 320));
    // Samples just before the fade begins at 2 seconds; the next wait reaches 3.05, just past its
    // end at 3.
    driver->wait(1.95);
    EXPECT_EQ(remind->getOpacity(), 255);
    driver->wait(1.1);
    EXPECT_EQ(remind->getOpacity(), 0);
    EXPECT_EQ(bubbles()->childWithTag(Level::ReminderTag), remind);
}

TEST_F(BreakBubbleTest, TheBombLiesWhollyOnTheScreenOnNarrowAndWidePhones) {
    for (int width : {1340, 2560}) {
        // SetUp has already launched the level at the default size, so it is stopped and launched
        // again to be laid out for the new surface.
        stop();
        surfaceWidth = width;
        surfaceHeight = width == 1340 ? 640 : 1080;
        launch(17);
        engine::Size screen = engine::Director::get()->visibleSize();
        engine::Rect box = Utils::boxOf(bomb());
        EXPECT_GE(box.minY(), 0) << width;
        EXPECT_LE(box.maxY(), screen.height) << width;
        EXPECT_GE(box.minX(), 0) << width;
        EXPECT_LE(box.maxX(), screen.width) << width;
    }
}

TEST_F(BreakBubbleTest, TheSheetHasTheSizesTheTrickNeeds) {
    EXPECT_EQ(frameSize("background.png"), engine::Size(1600, 640));
    engine::Size bubbleSize = frameSize("bubbleNormal.png");
    // Neighbouring bubbles 72 apart must not overlap; still finger-sized.
    EXPECT_LE(bubbleSize.width, 72);
    EXPECT_LE(bubbleSize.height, 72);
    EXPECT_GE(bubbleSize.width, 56);
    // The pictures a bubble or bomb changes to share the size of its first one, so the change
    // leaves its box, and with it the spacing and the hit area, as it was.
    for (const char* frame : {"bubbleBreak.png", "broken1.png", "broken2.png"}) {
        EXPECT_EQ(frameSize(frame), bubbleSize) << frame;
    }
    engine::Size bombSize = frameSize("bomb-0.png");
    for (const char* frame :
         {"bomb-1.png", "bomb-2.png", "bomb-3.png", "blast-01.png", "blast-02.png", "blast-03.png"}) {
        EXPECT_EQ(frameSize(frame), bombSize) << frame;
    }
    // The sheet encloses every bubble, has room for the bomb, and does not enclose the resting bomb,
    // or a tap on it would win.
    engine::Rect sheet = Utils::boxOf(bubbles()->getPaper());
    // The outer corners of the top left and bottom right bubbles are enough: the others lie
    // between them.
    EXPECT_TRUE(Utils::boxHolds(sheet, bubbleAt(0, 0) + Point(-bubbleSize.width / 2, bubbleSize.height / 2)));
    EXPECT_TRUE(Utils::boxHolds(sheet, bubbleAt(8, 4) + Point(bubbleSize.width / 2, -bubbleSize.height / 2)));
    EXPECT_GT(sheet.size.width, bombSize.width * 3);
    EXPECT_GT(sheet.size.height, bombSize.height * 3);
    // The middle of the resting bomb's lower edge, (1070, 0), is outside the sheet, which is
    // enough to show that the whole bomb is not enclosed.
    EXPECT_FALSE(Utils::boxHolds(sheet, BombRest + Point(0, -bombSize.height / 2)));
}

TEST_F(BreakBubbleTest, FortyFourPopsChangeNothingTheFortyFifthLoses) {
    pop(44);
    EXPECT_EQ(bubbles()->getBreakCount(), 44);
    EXPECT_EQ(timesPlayed(audio(), PopSound), 44);
    EXPECT_FALSE(bubbles()->getIsGameOver());
    EXPECT_EQ(bubbles()->childWithTag(Level::ReminderTag), nullptr);
    // Gives a delayed game over time to show itself before the last bubble is tapped.
    driver->wait(1);
    EXPECT_FALSE(bubbles()->getIsGameOver());
    driver->tap(bubbleAt(8, 4));
    EXPECT_EQ(dialogTexts(bubbles(), "over"), std::vector<std::string>{LoseText});
    EXPECT_TRUE(dialogTexts(bubbles(), "win").empty());
}

TEST_F(BreakBubbleTest, APoppedBubbleShowsItsBurstOnceAndCannotBePoppedAgain) {
    driver->tap(bubbleAt(3, 2));
    engine::ToggleItem* popped = bubble(3, 2);
    EXPECT_EQ(popped->getSelectedIndex(), 1);
    EXPECT_FALSE(popped->isEnabled());
    EXPECT_EQ(bubbles()->childWithTag(Level::ReminderTag), nullptr);
    // The burst plays on the picture of the item's selected face, the one shown once the index is
    // 1.
    auto* picture = static_cast<engine::SpriteItem*>(popped->selectedItem())->normalSprite();
    EXPECT_EQ(picture->frameName(), "broken1.png");
    driver->wait(0.1);
    EXPECT_EQ(picture->frameName(), "broken2.png");
    driver->wait(0.3);
    EXPECT_EQ(picture->frameName(), "bubbleBreak.png");

    driver->tap(bubbleAt(3, 2));
    // Off centre but clear of the neighbours: their centres are 72 away and they are at most 72
    // wide, so their boxes start no nearer than 36 points.
    driver->tap(bubbleAt(3, 2) + Point(30, 30));
    EXPECT_EQ(popped->getSelectedIndex(), 1);
    EXPECT_EQ(bubbles()->getBreakCount(), 1);
    EXPECT_EQ(timesPlayed(audio(), PopSound), 1);
}

TEST_F(BreakBubbleTest, TheFirstTouchThatReachesTheLevelTakesTheReminderAway) {
    // This point lies left of the sheet, away from bubbles and bomb, so the touch goes through to
    // the level. The check comes before the release because the press alone must remove the
    // reminder.
    driver->press(Point(150, 300));
    EXPECT_EQ(bubbles()->childWithTag(Level::ReminderTag), nullptr);
    driver->release(Point(150, 300));
    EXPECT_EQ(bubbles()->getBreakCount(), 0);
}

namespace {

struct DropCase {
    const char* name;
    Point at;
    bool wins;
};

class BombDrop : public BreakBubbleTest, public ::testing::WithParamInterface<DropCase> {};

} // namespace

TEST_P(BombDrop, OnlyABombStrictlyInsideTheSheetBlowsItAway) {
    // Starts the stored progress at 17, so that the 18 expected below can only come from this win.
    LevelControler::shareControler()->setLastLevelTag(17);
    dropBomb(GetParam().at);
    EXPECT_EQ(timesPlayed(audio(), "boom.mp3"), 1);
    EXPECT_EQ(bomb()->frameName(), "bomb-1.png");
    EXPECT_EQ(bubbles()->getBubbleMenu()->isVisible(), !GetParam().wins);
    EXPECT_EQ(bubbles()->getPaper()->isVisible(), !GetParam().wins);
    // Brackets the end of the blast: at 0.3 seconds nothing is decided, at 0.4 the win dialog is
    // up or the wasted bomb is gone.
    driver->wait(0.3);
    EXPECT_TRUE(bombInScene());
    EXPECT_TRUE(dialogTexts(bubbles(), "win").empty());
    driver->wait(0.1);
    if (GetParam().wins) {
        EXPECT_EQ(dialogTexts(bubbles(), "win"), std::vector<std::string>{WinText});
        EXPECT_EQ(bomb()->frameName(), "blast-03.png");
        EXPECT_EQ(LevelControler::shareControler()->getLastLevelTag(), 18);
    } else {
        EXPECT_FALSE(bombInScene());
        EXPECT_FALSE(bubbles()->getIsGameOver());
    }
    EXPECT_TRUE(dialogTexts(bubbles(), "over").empty());
}

// The sheet's box spans (290, 110) to (1050, 530); the bomb's is 100 x 100 around the finger, so it is
// inside for 340 < x < 1000 and 160 < y < 480. Touching an edge is outside.
INSTANTIATE_TEST_SUITE_P(
    Drops, BombDrop,
    ::testing::Values(DropCase{"Middle", {670, 320}, true}, DropCase{"JustInsideLeft", {341, 320}, true},
                      DropCase{"JustInsideTop", {670, 479}, true},
                      DropCase{"JustInsideCorner", {999, 161}, true},
                      DropCase{"TouchingLeft", {340, 320}, false}, DropCase{"TouchingTop", {670, 480}, false},
                      DropCase{"TouchingRight", {1000, 320}, false},
                      DropCase{"TouchingBottom", {670, 160}, false},
                      DropCase{"OverTheEdge", {300, 320}, false}, DropCase{"Where It Lay", BombRest, false},
                      DropCase{"OnTheTable", {1200, 400}, false}),
    [](const auto& info) {
        std::string name = info.param.name;
        // GoogleTest accepts only letters, digits and underscores in these names, so "Where It
        // Lay" becomes "WhereItLay".
        name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
        return name;
    });

TEST_F(BreakBubbleTest, AfterAWastedBombTheLevelCanOnlyBeLost) {
    dropBomb(Point(1200, 400));
    driver->wait(0.5);
    ASSERT_FALSE(bombInScene());
    // Where the bomb was, nothing is left to drag.
    driver->press(Point(1200, 400));
    EXPECT_FALSE(bubbles()->getIsDragBomb());
    // If the spent bomb could still be dragged, this move would carry it to the middle of the
    // sheet and win.
    driver->move(Point(670, 320));
    driver->release(Point(670, 320));
    EXPECT_EQ(timesPlayed(audio(), "boom.mp3"), 1);
    pop(45);
    EXPECT_EQ(dialogTexts(bubbles(), "over"), std::vector<std::string>{LoseText});
    EXPECT_TRUE(dialogTexts(bubbles(), "win").empty());
}

TEST_F(BreakBubbleTest, AFingerThatOutranTheBombLeavesItLyingWhereItWas) {
    driver->press(BombRest);
    driver->move(Point(1200, 300));
    // The bomb followed the finger to (1200, 300), but the release comes 300 points to its left,
    // well off its 100-point box, so it does not go off.
    driver->release(Point(900, 300));
    EXPECT_EQ(bomb()->getPosition(), Point(1200, 300));
    EXPECT_EQ(timesPlayed(audio(), "boom.mp3"), 0);
    EXPECT_TRUE(bombInScene());
    // It can be picked up there again.
    dropBomb(Point(670, 320));
    driver->wait(0.4);
    EXPECT_EQ(dialogTexts(bubbles(), "win"), std::vector<std::string>{WinText});
}

TEST_F(BreakBubbleTest, ABombLyingOnAPoppedBubbleCanBeGrabbedThere) {
    driver->tap(bubbleAt(4, 2));
    driver->press(BombRest);
    driver->move(bubbleAt(4, 2));
    // Letting go far from the bomb leaves it lying unexploded on the popped bubble at (670, 310),
    // where the next press must pick it up.
    driver->release(Point(1200, 300));
    // The popped bubble no longer takes the touch: it reaches the level and the bomb.
    dropBomb(Point(600, 250));
    driver->wait(0.4);
    EXPECT_EQ(dialogTexts(bubbles(), "win"), std::vector<std::string>{WinText});
    EXPECT_EQ(bubbles()->getBreakCount(), 1);
}

TEST_F(BreakBubbleTest, AnExplodingBombCannotBeDraggedNorSetOffAgain) {
    dropBomb(Point(1200, 400));
    // Still within the blast of about 0.4 seconds, so the second drop meets a bomb that is already
    // exploding.
    driver->wait(0.1);
    dropBomb(Point(670, 320));
    EXPECT_EQ(bomb()->getPosition(), Point(1200, 400));
    driver->wait(0.5);
    EXPECT_FALSE(bombInScene());
    EXPECT_EQ(timesPlayed(audio(), "boom.mp3"), 1);
    EXPECT_TRUE(bubbles()->getPaper()->isVisible());
    EXPECT_FALSE(bubbles()->getIsGameOver());

    // The same check for a winning blast, on a fresh level. The single boom expected at the end
    // belongs to this run alone, so the sound record must start anew with the launch.
    stop();
    launch(17);
    dropBomb(Point(670, 320));
    driver->wait(0.1);
    dropBomb(Point(670, 320));
    driver->wait(0.5);
    EXPECT_EQ(timesPlayed(audio(), "boom.mp3"), 1);
    EXPECT_EQ(dialogTexts(bubbles(), "win"), std::vector<std::string>{WinText});
}

TEST_F(BreakBubbleTest, NoBubbleCanBePoppedOnceTheWinningBlastHasStarted) {
    pop(3);
    dropBomb(Point(670, 320));
    // No wait after the drop, so both taps fall within the blast, when the bubble menu is already
    // hidden. Neither bubble was among the three popped, which were rows 0 to 2 of column 0.
    driver->tap(bubbleAt(8, 0));
    driver->tap(bubbleAt(4, 2));
    EXPECT_EQ(bubbles()->getBreakCount(), 3);
    EXPECT_EQ(bubble(8, 0)->getSelectedIndex(), 0);
    driver->wait(0.4);
    EXPECT_EQ(dialogTexts(bubbles(), "win"), std::vector<std::string>{WinText});
}
