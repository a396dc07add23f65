/*
 * Plays level 1 through its scene with simulated taps and waited time, then reads the result from
 * the panel, the dialogs, the sounds and the score. The fixture launches the level afresh for each
 * test. Taps are refused until the star appears, so a test that wants a decision first waits out
 * the introduction, then taps the power button to win or the star to lose. outcome() folds the
 * texts of both dialogs into one value, and a parameterised suite probes the edges of both targets
 * with it.
 */
#include "GameConfig.h"
#include "GameFixture.h"
#include "LevelControler.h"
#include "ModalLayer4GameOver.h"
#include "ModalLayer4GameWin.h"
#include "PanelLayer.h"
#include "engine/render/Label.h"
#include "levels/GameSceneShutdownPC.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

using engine::Point;

namespace {

// M works out to (670, 320): 670 - 41 = 629 and 320 + 40 = 360. The corner cases near the end are
// written out as plain numbers, so they have to change along with these centres.
constexpr Point Star{629, 360};   // M + (-41, 40)
constexpr Point Button{346, 384}; // M + (-324, 64)
constexpr Point Wall{1000, 150};
constexpr Point HintButton{315, 590};
constexpr Point SkipButton{520, 590};
constexpr const char* Greeting = "来吧，宝贝儿!\n用你那无敌的智慧，\n关掉这台电脑！";

// Nothing also covers a level already decided whose dialog is not up yet, so the animations must
// be waited out before this value means anything.
enum class Outcome { Nothing, Won, Lost };

class ShutdownPCTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        launch(1);
    }
    GameSceneShutdownPC* shutdown() const { return running<GameSceneShutdownPC>(); }
    // The star is still absent after 2.5 s and present after 3.1 s, as the first test shows. With
    // a wait of only 2.5 s the next tap would be refused.
    void playIntroduction() { driver->wait(3.1); }
    // Long enough for the losing (1.26 s) and the winning (3.6 s) animations.
    void playOutcome() { driver->wait(4); }
    // The list is kept in a local so that begin and end belong to the same container.
    int played(const std::string& file) const {
        auto files = effectsPlayed();
        return static_cast<int>(std::count(files.begin(), files.end(), file));
    }
    std::string overText() const {
        // The losing dialog is found by its type among the scene's children. No dialog and a
        // dialog with an empty message both give an empty string.
        for (engine::Node* child : shutdown()->getChildren()) {
            if (auto* over = dynamic_cast<ModalLayer4GameOver*>(child)) {
                return over->getMessageLabel()->getString();
            }
        }
        return "";
    }
    // The text of the panel's message, empty when none shows.
    std::string panelText() const {
        for (engine::Node* child : shutdown()->getPanelLayer()->getMessageNode()->getChildren()) {
            if (auto* label = dynamic_cast<engine::Label*>(child)) {
                return label->getString();
            }
        }
        return "";
    }
    std::string winText() const {
        // The pointer stays null until the winning dialog is made, hence the check before its
        // label is read.
        ModalLayer4GameWin* win = shutdown()->getPGameWin();
        return win ? win->getMessageLabel()->getString() : "";
    }
    Outcome outcome() const {
        // A win is looked for first, so Won would hide a losing dialog shown beside it. The test
        // of repeated taps therefore counts the losing sound separately.
        if (!winText().empty()) {
            return Outcome::Won;
        }
        return overText().empty() ? Outcome::Nothing : Outcome::Lost;
    }
};

TEST_F(ShutdownPCTest, TheIntroductionRefusesTouchesUntilTheStarTwinkles) {
    ASSERT_NE(shutdown(), nullptr);
    // The waits add up to 0.5, 1.5 and 2.5 s, and both targets are tapped at each. Any accepted
    // tap would end the level or leave a sound behind.
    for (double at : {0.5, 1.0, 1.0}) {
        driver->wait(at);
        driver->tap(Button);
        driver->tap(Star);
    }
    EXPECT_FALSE(shutdown()->getIsGameOver());
    EXPECT_FALSE(shutdown()->getIsTouchAvailable());
    EXPECT_EQ(shutdown()->getStar(), nullptr);
    EXPECT_TRUE(effectsPlayed().empty());

    driver->wait(0.6);
    ASSERT_NE(shutdown()->getStar(), nullptr);
    EXPECT_TRUE(shutdown()->getIsTouchAvailable());
    EXPECT_TRUE(shutdown()->getPanelLayer()->isShowingMessage());
    driver->tap(Button);
    EXPECT_TRUE(shutdown()->getIsGameOver());
}

// A player who buys a hint while the words still fade in reads it whole, and then the greeting.
TEST_F(ShutdownPCTest, AHintBoughtDuringTheIntroductionIsFollowedByTheGreeting) {
    driver->wait(1);
    driver->tap(HintButton);
    // The hint costs 20 of the 100 coins the level starts with.
    EXPECT_EQ(GameConfig::shareConfig()->getScore(), 80);
    EXPECT_EQ(panelText(), "想办法关掉这台电脑！");
    driver->wait(3.5); // the star is up, the hint still shows
    EXPECT_EQ(panelText(), "想办法关掉这台电脑！");
    // About 6.1 s in, the greeting has replaced the hint, which therefore lasted between 3.5 and
    // 5.1 s from its purchase.
    driver->wait(1.6);
    EXPECT_EQ(panelText(), Greeting);
    driver->wait(5.1);
    EXPECT_EQ(panelText(), "");
}

// Too poor to skip while the greeting is up: the refusal takes its place at once.
TEST_F(ShutdownPCTest, ASkipRefusedDuringTheGreetingIsSaidAtOnce) {
    GameConfig::shareConfig()->setScore(30);
    playIntroduction();
    ASSERT_EQ(panelText(), Greeting);
    driver->wait(0.5);
    driver->tap(SkipButton);
    EXPECT_EQ(panelText(), "金币不够啦!\n过关可以赚金币哦。");
    EXPECT_EQ(GameConfig::shareConfig()->getScore(), 30);
    EXPECT_FALSE(shutdown()->getIsGameOver());
}

TEST_F(ShutdownPCTest, ThePowerButtonSwitchesTheComputerOffAndWins) {
    playIntroduction();
    driver->tap(Button);
    // Decided at once, long before the dialog.
    EXPECT_TRUE(shutdown()->getIsGameOver());
    EXPECT_FALSE(shutdown()->getIsTouchAvailable());
    EXPECT_EQ(played("shutdownPC_close.mp3"), 1);
    // The checks fall 0.8, 1.9 and 3.7 s after the tap: screen off, then the laugh without a
    // dialog, then the dialog, due at about 3.6 s.
    driver->wait(0.8);
    EXPECT_EQ(shutdown()->getPcScreen()->frameName(), "computerclose_05.png");
    EXPECT_EQ(played("jian-xiao.mp3"), 0);
    driver->wait(1.1);
    EXPECT_EQ(played("jian-xiao.mp3"), 1);
    EXPECT_EQ(winText(), "");
    driver->wait(1.8);
    EXPECT_EQ(winText(), "好厉害哦！\n电脑关了！");
    // Winning moves the last level from 1 to 2 and adds 10 coins to 100. A loss leaves both as
    // they were.
    EXPECT_EQ(LevelControler::shareControler()->getLastLevelTag(), 2);
    EXPECT_EQ(GameConfig::shareConfig()->getScore(), 110);
    EXPECT_FALSE(audio().isMusicPlaying());
    EXPECT_EQ(played("dian-ji.mp3"), 0);
}

TEST_F(ShutdownPCTest, TheStarElectrocutesTheManAndLoses) {
    playIntroduction();
    driver->tap(Star);
    EXPECT_TRUE(shutdown()->getIsGameOver());
    EXPECT_EQ(played("dian-ji.mp3"), 1);
    // Checks at 1.1 and 1.4 s bracket the 1.26 s losing animation.
    driver->wait(1.1);
    EXPECT_EQ(overText(), "");
    driver->wait(0.3);
    EXPECT_EQ(shutdown()->getProtagonist()->frameName(), "hero_11.png");
    EXPECT_EQ(overText(), "SB,你被电死了！");
    EXPECT_EQ(shutdown()->getPGameWin(), nullptr);
    EXPECT_EQ(LevelControler::shareControler()->getLastLevelTag(), 1);
    EXPECT_EQ(GameConfig::shareConfig()->getScore(), 100);
}

TEST_F(ShutdownPCTest, AfterTheFirstDecisiveTapFurtherTapsDoNothing) {
    playIntroduction();
    driver->tap(Button);
    // These taps come about 0.3, 0.6 and 0.9 s after the decision, well inside the winning
    // animation.
    for (int i = 0; i < 3; ++i) {
        driver->wait(0.3);
        driver->tap(Star);
        driver->tap(Button);
    }
    playOutcome();
    EXPECT_EQ(outcome(), Outcome::Won);
    EXPECT_EQ(played("dian-ji.mp3"), 0);
    EXPECT_EQ(played("shutdownPC_close.mp3"), 1);
}

TEST_F(ShutdownPCTest, TapsBesideBothTargetsDoNothingHoweverOften) {
    playIntroduction();
    for (int i = 0; i < 20; ++i) {
        driver->tap(i % 2 ? Wall : Point{842, 305}); // the wall, the man
    }
    // Two seconds would bring up a losing dialog but not a winning one, so the game-over flag is
    // checked as well.
    driver->wait(2);
    EXPECT_EQ(outcome(), Outcome::Nothing);
    EXPECT_FALSE(shutdown()->getIsGameOver());
    EXPECT_TRUE(effectsPlayed().empty());
    driver->tap(Button);
    playOutcome();
    EXPECT_EQ(outcome(), Outcome::Won);
}

TEST_F(ShutdownPCTest, ThePauseMenuFreezesTheIntroduction) {
    driver->wait(1);
    driver->backKey();
    ASSERT_TRUE(shutdown()->getMenuIsShow());
    driver->wait(5);
    EXPECT_EQ(shutdown()->getStar(), nullptr);
    driver->backKey();
    ASSERT_FALSE(shutdown()->getMenuIsShow());
    // Only unpaused time counts: 1 + 1.5 = 2.5 s is too early for the star, and 0.6 s more reaches
    // 3.1 s.
    driver->wait(1.5);
    EXPECT_EQ(shutdown()->getStar(), nullptr);
    EXPECT_FALSE(shutdown()->getIsTouchAvailable());
    driver->wait(0.6);
    EXPECT_NE(shutdown()->getStar(), nullptr);
    EXPECT_TRUE(shutdown()->getIsTouchAvailable());
}

// The targets' boxes: the power button's is 100 × 100 around its centre, the star's the 90 × 90 of its frame.
struct TapCase {
    const char* name;
    Point at;
    Outcome expected;
};

class ShutdownPCBoxTest : public ShutdownPCTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(ShutdownPCBoxTest, DecidesByTheTargetsBoxes) {
    playIntroduction();
    driver->tap(GetParam().at);
    playOutcome();
    EXPECT_EQ(outcome(), GetParam().expected);
}

// The edges belong to the boxes. The button spans x 346 ± 50, so 396 wins and 397 does nothing;
// the star spans y 360 ± 45, so 315 loses and 314 does nothing.
INSTANTIATE_TEST_SUITE_P(Taps, ShutdownPCBoxTest,
                         ::testing::Values(TapCase{"ButtonCentre", Button, Outcome::Won},
                                           TapCase{"ButtonLowerLeftCorner", {296, 334}, Outcome::Won},
                                           TapCase{"ButtonUpperRightCorner", {396, 434}, Outcome::Won},
                                           TapCase{"RightOfTheButton", {397, 384}, Outcome::Nothing},
                                           TapCase{"AboveTheButton", {346, 435}, Outcome::Nothing},
                                           TapCase{"StarCentre", Star, Outcome::Lost},
                                           TapCase{"StarLowerLeftCorner", {584, 315}, Outcome::Lost},
                                           TapCase{"StarUpperRightCorner", {674, 405}, Outcome::Lost},
                                           TapCase{"RightOfTheStar", {675, 360}, Outcome::Nothing},
                                           TapCase{"BelowTheStar", {629, 314}, Outcome::Nothing},
                                           TapCase{"TheCodeOnTheScreen", {472, 380}, Outcome::Nothing}),
                         [](const ::testing::TestParamInfo<TapCase>& info) {
                             // GoogleTest needs these names to be unique and free of spaces and
                             // punctuation.
                             return std::string(info.param.name);
                         });

} // namespace
