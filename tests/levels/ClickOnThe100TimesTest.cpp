#include "GameConfig.h"
#include "GameFixture.h"
#include "LevelControler.h"
#include "ModalLayer4GameOver.h"
#include "ModalLayer4GameWin.h"
#include "engine/platform/Random48.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "levels/GameSceneClickOnThe100Times.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using engine::Point;

namespace {

constexpr Point Left{502, 253};  // M + (-168, -67), where the green button starts
constexpr Point Right{844, 253}; // M + (174, -67), where the red button starts
constexpr Point Wall{1000, 560};
// The fixture's seed, which every seeding of the generator uses.
constexpr long Seed = 7;

class ClickOnThe100TimesTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        launch(2);
        ASSERT_NE(running<GameSceneClickOnThe100Times>(), nullptr);
    }
    // A button by the frames it shows when up or pressed.
    engine::Sprite* button(const char* up, const char* pressed) const {
        for (engine::Node* child : level()->getActors()->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            if (sprite && (sprite->frameName() == up || sprite->frameName() == pressed)) {
                return sprite;
            }
        }
        return nullptr;
    }
    engine::Sprite* green() const { return button("button_01.png", "button_02.png"); }
    engine::Sprite* red() const { return button("button_03.png", "button_04.png"); }
    std::string counter() const {
        for (engine::Node* child : level()->getChildren()) {
            if (auto* label = dynamic_cast<engine::Label*>(child)) {
                return label->getString();
            }
        }
        return "";
    }
    // A press of the green button wherever it stands, then a pause long enough for the next to count.
    void pressGreen() {
        driver->tap(green()->getPosition());
        driver->wait(0.12);
    }
    void pressGreen(int times) {
        for (int i = 0; i < times; ++i) {
            pressGreen();
        }
    }
    int played(const std::string& file) const {
        auto files = effectsPlayed();
        return static_cast<int>(std::count(files.begin(), files.end(), file));
    }
    std::string overText() const {
        for (engine::Node* child : level()->getChildren()) {
            if (auto* over = dynamic_cast<ModalLayer4GameOver*>(child)) {
                return over->getMessageLabel()->getString();
            }
        }
        return "";
    }
};

TEST_F(ClickOnThe100TimesTest, AHundredUnhurriedPressesWin) {
    // As if level 1 had been won: level 2 is the highest open level.
    LevelControler::shareControler()->setLastLevelTag(2);
    driver->wait(0.2);
    pressGreen(99);
    EXPECT_EQ(counter(), "1");
    EXPECT_EQ(level()->getPGameWin(), nullptr);
    EXPECT_EQ(played("show.mp3"), 99);
    pressGreen();
    EXPECT_EQ(counter(), "0");
    ASSERT_NE(level()->getPGameWin(), nullptr);
    EXPECT_EQ(level()->getPGameWin()->getMessageLabel()->getString(), "点一点很容易嘛！");
    EXPECT_EQ(played("jian-xiao.mp3"), 1);
    EXPECT_EQ(LevelControler::shareControler()->getLastLevelTag(), 3);
    EXPECT_EQ(GameConfig::shareConfig()->getScore(), 110);
    // The counter never goes below 0: the dialog takes every later touch.
    for (int i = 0; i < 3; ++i) {
        pressGreen();
    }
    EXPECT_EQ(counter(), "0");
    EXPECT_EQ(played("show.mp3"), 100);
}

// Frames between two presses of the green button (a tap is a press frame and a release frame).
struct GapCase {
    int frames;
    bool secondCounts;
};

class ClickOnThe100TimesGapTest : public ClickOnThe100TimesTest,
                                  public ::testing::WithParamInterface<GapCase> {};

TEST_P(ClickOnThe100TimesGapTest, PressesCloserThanATenthOfASecondAreIgnored) {
    driver->wait(0.2);
    driver->tap(Left);
    driver->frames(GetParam().frames - 2);
    driver->tap(Left);
    EXPECT_EQ(counter(), GetParam().secondCounts ? "98" : "99");
}

INSTANTIATE_TEST_SUITE_P(Gaps, ClickOnThe100TimesGapTest,
                         ::testing::Values(GapCase{2, false}, GapCase{5, false}, GapCase{7, true},
                                           GapCase{30, true}));

TEST_F(ClickOnThe100TimesTest, ARefusedTouchRestartsTheWait) {
    driver->wait(0.2);
    driver->tap(Left);
    driver->wait(0.2);
    driver->tap(Wall);
    driver->frames(3);
    driver->tap(Left); // 5 frames after the touch on the wall
    EXPECT_EQ(counter(), "99");
    driver->frames(3);
    driver->tap(Left); // 5 frames after the refused press
    EXPECT_EQ(counter(), "99");
    driver->wait(0.12);
    driver->tap(Left);
    EXPECT_EQ(counter(), "98");
}

TEST_F(ClickOnThe100TimesTest, AHastyPressOfTheRedButtonDoesNothing) {
    driver->wait(0.2);
    driver->tap(Left);
    driver->tap(Right);
    driver->wait(1.5);
    EXPECT_EQ(played("drive_boom.mp3"), 0);
    EXPECT_EQ(overText(), "");
    EXPECT_TRUE(level()->getIsTouchAvailable());
}

TEST_F(ClickOnThe100TimesTest, TheFirstPressNeedsATenthOfASecondOfUpdates) {
    // The level has run one frame of updates since it entered.
    driver->frames(3);
    driver->tap(Left);
    EXPECT_EQ(counter(), "100");
    driver->wait(0.12);
    driver->tap(Left);
    EXPECT_EQ(counter(), "99");
}

TEST_F(ClickOnThe100TimesTest, TheRedButtonBlowsUpAndLoses) {
    driver->wait(0.2);
    pressGreen(3);
    driver->press(Right);
    EXPECT_EQ(played("drive_boom.mp3"), 1);
    EXPECT_EQ(red()->frameName(), "button_04.png");
    EXPECT_FALSE(level()->getIsTouchAvailable());
    engine::Node* flash = level()->childWithTag(102);
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->getZOrder(), 200);
    driver->release(Right);
    // Input is over at once: the green button no longer counts.
    driver->wait(0.2);
    driver->tap(Left);
    EXPECT_EQ(counter(), "97");
    driver->wait(0.5);
    EXPECT_EQ(overText(), "");
    driver->wait(0.2);
    EXPECT_EQ(overText(), "这么容易都输了！");
    EXPECT_EQ(level()->getPGameWin(), nullptr);
    driver->wait(0.2);
    EXPECT_EQ(level()->childWithTag(102), nullptr);
}

TEST_F(ClickOnThe100TimesTest, TheButtonsChangePlacesOnlyInTheLastTenOnOddDraws) {
    driver->wait(0.2);
    for (int i = 0; i < 89; ++i) {
        pressGreen();
        ASSERT_EQ(green()->getPosition(), Left) << "after press " << i + 1;
    }
    // From the release that leaves 10 presses, each release draws once from the generator the level seeded:
    // an odd draw swaps the buttons.
    engine::Random48 expected;
    expected.seed(Seed);
    bool greenOnLeft = true;
    int swaps = 0;
    for (int press = 90; press < 100; ++press) {
        pressGreen();
        bool swap = (expected.next() & 1) == 1;
        swaps += swap;
        greenOnLeft = greenOnLeft != swap;
        ASSERT_EQ(green()->getPosition(), greenOnLeft ? Left : Right) << "after press " << press;
        ASSERT_EQ(red()->getPosition(), greenOnLeft ? Right : Left);
    }
    EXPECT_GT(swaps, 0);
    EXPECT_EQ(counter(), "1");
    EXPECT_EQ(played("drive_boom.mp3"), 0);
}

TEST_F(ClickOnThe100TimesTest, AfterASwapTheOldGreenSpotIsTheRedButton) {
    driver->wait(0.2);
    pressGreen(89);
    Point before = green()->getPosition();
    for (int i = 0; i < 10 && green()->getPosition() == before; ++i) {
        pressGreen();
    }
    ASSERT_NE(green()->getPosition(), before) << "no swap in the last ten presses with this seed";
    driver->tap(before);
    EXPECT_EQ(played("drive_boom.mp3"), 1);
}

} // namespace
