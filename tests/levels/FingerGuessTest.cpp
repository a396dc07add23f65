/*
 * Drives level 23, a rock-paper-scissors round against the computer, through simulated touches and
 * checks frames, positions, sounds and dialogs. A round runs in a fixed order: tap an icon to pick
 * a gesture, optionally drag the player's fist across the confirm button to swap sides, then
 * confirm and wait for the outcome. The computer answers with the gesture that beats the player's,
 * so confirming in place loses and only a swap made beforehand wins. The helpers of the fixture
 * carry the waits, because slides, sounds and dialogs come some time after the touch that causes
 * them.
 */
#include "GameFixture.h"
#include "LevelOutcome.h"
#include "Shot.h"
#include "Utils.h"
#include "engine/audio/AudioEngine.h"
#include "levels/GameSceneFingerGuess.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using engine::Point;
using Level = GameSceneFingerGuess;

namespace {

constexpr const char* WinText = "一切尽在掌控之中";
constexpr const char* LoseText = "OMG!\n人算不如天算";
constexpr const char* ButtonSound = "input_password_button.mp3";
constexpr const char* WinSound = "FingerGuess_win_huanhusheng.mp3";
constexpr const char* LoseSound = "FingerGuess_lose_huanhusheng.mp3";

// The two spots mirror each other around the confirm button: 670 - 412 and 928 - 670 are both 258.
constexpr Point Left{412, 275};
constexpr Point Right{928, 275};
constexpr Point Confirm{670, 320};
constexpr Point ScissorsIcon{552, 507};
constexpr Point RockIcon{670, 507};
constexpr Point PaperIcon{788, 507};

class FingerGuessTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        launch(23);
        // A fatal failure in SetUp makes gtest skip the test body, so the accessors below are not
        // used on a null level.
        ASSERT_NE(game(), nullptr);
    }

    Level* game() const { return running<Level>(); }
    engine::Sprite* player() const { return game()->getPlayerResult(); }
    engine::Sprite* master() const { return game()->getMasterResult(); }
    // Measured on whatever frame is showing; the art test keeps the big fist frames at one size,
    // so the picked gesture does not change the result.
    float fistWidth() const { return player()->getContentSize().width; }

    // Presses on the player's fist, drags it to x and lets go there.
    void dragFistTo(float x) {
        // The grab point is the fist's current centre, so this works from either side. Keeping y
        // at 275 holds the drag well below the icons at 507, where a release would change the
        // gesture.
        Point from = player()->getPosition();
        driver->swipe(from, Point(x, from.y), 0.4);
    }
    // Outlasts the slide after a release; positions read earlier could be those of a fist on its
    // way.
    void settleMoves() { driver->wait(0.35); }
    // Checks both outcomes, so a round that is lost and won at once fails. The one-element vector
    // and the count of 1 also rule out a repeated dialog or sound.
    void expectLost() {
        EXPECT_EQ(dialogTexts(game(), "over"), std::vector<std::string>{LoseText});
        EXPECT_TRUE(dialogTexts(game(), "win").empty());
        EXPECT_EQ(timesPlayed(audio(), LoseSound), 1);
        EXPECT_EQ(timesPlayed(audio(), WinSound), 0);
    }
    void expectWon() {
        EXPECT_EQ(dialogTexts(game(), "win"), std::vector<std::string>{WinText});
        EXPECT_TRUE(dialogTexts(game(), "over").empty());
        EXPECT_EQ(timesPlayed(audio(), WinSound), 1);
        EXPECT_EQ(timesPlayed(audio(), LoseSound), 0);
    }
    void confirmAndWait() {
        driver->tap(Confirm);
        // The dialog is due between 1.75 and 1.9 s after the confirm, as the timed steps of the
        // in-place test establish.
        driver->wait(1.9);
    }
};

} // namespace

TEST_F(FingerGuessTest, SetsUpTheIconsTheButtonAndTwoWaitingFists) {
    EXPECT_EQ(game()->getMessages(), (std::vector<std::string>{"先出的一方永远会输的", "交换出拳的位置",
                                                               "出拳后其拖到对面，\n然后再点确定"}));
    EXPECT_EQ(audio().currentMusic(), "FingerGuess_BG.mp3");
    EXPECT_FLOAT_EQ(audio().musicVolume(), 0.2f);
    EXPECT_EQ(game()->getShear()->getPosition(), ScissorsIcon);
    EXPECT_EQ(game()->getStone()->getPosition(), RockIcon);
    EXPECT_EQ(game()->getCloth()->getPosition(), PaperIcon);
    EXPECT_EQ(game()->getEnsure()->getPosition(), Confirm);
    EXPECT_EQ(player()->getPosition(), Left);
    EXPECT_EQ(master()->getPosition(), Right);
    EXPECT_EQ(game()->getMasterSide(), Level::RightSide);
    // The flip is read only after two frames have run. It belongs to the side: the fist on the
    // right is mirrored, and the swap test expects it to change with the places.
    driver->frames(2);
    EXPECT_FALSE(player()->isFlipX());
    EXPECT_TRUE(master()->isFlipX());
    driver->wait(0.25);
    EXPECT_EQ(player()->frameName(), "FingerGuess_BIG_2.png");
    EXPECT_EQ(master()->frameName(), "FingerGuess_BIG_2.png");
}

// A fist at the right spot must stand clear of the confirm button's middle, or no swap could ever be
// confirmed; the icons must stay below the panel's buttons (their bottom edge is at 555).
TEST_F(FingerGuessTest, TheBuiltArtLeavesRoomForTheSwapAndThePanel) {
    engine::Size fist = engine::Sprite::fromFrame("FingerGuess_BIG_1.png")->getContentSize();
    // The same limit as the next check, seen from the other side: 928 - 516 / 2 is exactly 670.
    EXPECT_LT(fist.width, 516);
    EXPECT_GT(Right.x - fist.width / 2, 670);
    for (const char* frame : {"FingerGuess_BIG_2.png", "FingerGuess_BIG_shear.png",
                              "FingerGuess_BIG_stone.png", "FingerGuess_BIG_cloth.png"}) {
        // With equal sizes, a change of gesture cannot shift the left edge that decides the swap.
        EXPECT_EQ(engine::Sprite::fromFrame(frame)->getContentSize(), fist) << frame;
    }
    for (engine::Sprite* icon : {game()->getShear(), game()->getStone(), game()->getCloth()}) {
        engine::Rect box = Utils::boxOf(icon);
        EXPECT_LE(box.maxY(), 555) << icon->frameName();
        EXPECT_GE(box.size.height, 60) << icon->frameName();
        // The icons stand 118 apart (552, 670, 788), so narrower boxes do not overlap.
        EXPECT_LT(box.size.width, 118) << icon->frameName();
    }
}

// One gesture with the frame that beats it: scissors meet rock, rock meets paper, paper meets
// scissors. The same pairs serve the swapped case, since the swap changes the winner and not the
// computer's answer.
struct AnswerCase {
    Point icon;
    const char* playerShows;
    const char* computerShows;
};

class FingerGuessAnswer : public FingerGuessTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(FingerGuessAnswer, ConfirmingInPlaceLosesToTheCounterGesture) {
    driver->tap(GetParam().icon);
    EXPECT_EQ(player()->frameName(), GetParam().playerShows);
    EXPECT_TRUE(game()->getIsChosen());
    driver->tap(Confirm);
    EXPECT_EQ(master()->frameName(), GetParam().computerShows);
    EXPECT_FALSE(game()->getIsTouchAvailable());
    // The waits add up to bracket each event: the sound falls between 0.65 and 0.75 s after the
    // confirm, the dialog between 1.75 and 1.9 s.
    driver->wait(0.65);
    EXPECT_EQ(timesPlayed(audio(), LoseSound), 0);
    driver->wait(0.1);
    EXPECT_EQ(timesPlayed(audio(), LoseSound), 1);
    driver->wait(1.0);
    EXPECT_TRUE(dialogTexts(game(), "over").empty());
    driver->wait(0.15);
    expectLost();
    EXPECT_EQ(master()->frameName(), GetParam().computerShows);
    // One sound for the icon and one for the confirm.
    EXPECT_EQ(timesPlayed(audio(), ButtonSound), 2);
}

TEST_P(FingerGuessAnswer, ConfirmingWithTheFistsSwappedWins) {
    driver->tap(GetParam().icon);
    // Letting go at 900 swaps only while the fist is narrower than 460, as 900 - 460 / 2 is 670.
    dragFistTo(900);
    // The flag is already set on release, while the fists still have to slide to their new spots.
    EXPECT_EQ(game()->getIsSwapped(), 1);
    settleMoves();
    EXPECT_EQ(player()->getPosition(), Right);
    EXPECT_EQ(master()->getPosition(), Left);
    EXPECT_TRUE(player()->isFlipX());
    EXPECT_FALSE(master()->isFlipX());
    confirmAndWait();
    expectWon();
    // The computer's winning gesture stands on the player's old side.
    EXPECT_EQ(master()->frameName(), GetParam().computerShows);
    EXPECT_EQ(master()->getPosition(), Left);
    EXPECT_EQ(player()->frameName(), GetParam().playerShows);
}

INSTANTIATE_TEST_SUITE_P(
    Gestures, FingerGuessAnswer,
    ::testing::Values(AnswerCase{ScissorsIcon, "FingerGuess_BIG_shear.png", "FingerGuess_BIG_stone.png"},
                      AnswerCase{RockIcon, "FingerGuess_BIG_stone.png", "FingerGuess_BIG_cloth.png"},
                      AnswerCase{PaperIcon, "FingerGuess_BIG_cloth.png", "FingerGuess_BIG_shear.png"}),
    [](const auto& info) {
        // Cuts the 16 characters of "FingerGuess_BIG_" and the 4 of ".png": of the 25 in the
        // scissors frame, 5 remain, "shear". gtest needs such names unique and free of dots.
        return std::string(info.param.playerShows)
            .substr(16, std::string(info.param.playerShows).size() - 20);
    });

TEST_F(FingerGuessTest, NothingHappensBeforeAGestureIsPicked) {
    driver->tap(Confirm);
    dragFistTo(900);
    EXPECT_EQ(player()->getPositionX(), Left.x);
    EXPECT_FALSE(game()->getIsChosen());
    // Longer than the 1.9 s a confirmed round takes, so an outcome started by mistake would show.
    driver->wait(2.5);
    EXPECT_EQ(master()->getPosition(), Right);
    EXPECT_TRUE(dialogTexts(game(), "over").empty());
    EXPECT_TRUE(game()->getIsTouchAvailable());
    EXPECT_EQ(timesPlayed(audio(), ButtonSound), 0);
}

// Picking rock must show: the fist that plays rock differs from both frames of the waiting fist.
TEST_F(FingerGuessTest, TheRockPickedLooksUnlikeTheWaitingFist) {
    driver->tap(RockIcon);
    ASSERT_EQ(player()->frameName(), "FingerGuess_BIG_stone.png");
    // Sets the frame directly on the player's sprite, so the pictures are taken at one spot on one
    // background. The frame has to run before the screenshot for the new picture to be drawn.
    auto shoot = [&](const char* frame) {
        player()->setFrameByName(frame);
        driver->frames(1);
        std::string path = driver->dataDir() + "/" + frame;
        EXPECT_TRUE(driver->screenshot(path));
        return std::make_unique<Shot>(path);
    };
    std::unique_ptr<Shot> rock = shoot("FingerGuess_BIG_stone.png");
    // Pixels of the fist's box that tell two pictures apart, the second raised by `shift`.
    auto differing = [&](const Shot& a, const Shot& b, int shift) {
        int count = 0;
        for (int x = static_cast<int>(Left.x) - 120; x < Left.x + 120; ++x) {
            for (int y = static_cast<int>(Left.y) - 88; y < Left.y + 88; ++y) {
                Rgb p = a.at(x, y);
                Rgb q = b.at(x, y - shift);
                // Adds the differences of the three channels, so 20 in each makes 60 and still
                // counts as equal.
                count += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60;
            }
        }
        return count;
    };
    for (const char* waiting : {"FingerGuess_BIG_1.png", "FingerGuess_BIG_2.png"}) {
        std::unique_ptr<Shot> fist = shoot(waiting);
        // However the waiting fist bobs, rock is more than the same fist a little higher or lower.
        int closest = differing(*rock, *fist, 0);
        // Keeps the smallest difference over 25 vertical offsets; a mere bob of up to 12 pixels
        // would bring it close to zero.
        for (int shift = -12; shift <= 12; ++shift) {
            closest = std::min(closest, differing(*rock, *fist, shift));
        }
        // The box is 240 by 176, so more than 844 pixels, about 2 percent, must differ even at the
        // best match.
        EXPECT_GT(closest, 240 * 176 / 50) << waiting;
    }
}

TEST_F(FingerGuessTest, OnceChosenATapOnAnotherIconChangesNothing) {
    driver->tap(RockIcon);
    driver->tap(PaperIcon);
    EXPECT_EQ(player()->frameName(), "FingerGuess_BIG_stone.png");
    EXPECT_EQ(Level::gestureOf(player()), Level::Rock);
    // The second tap is silent too. Only a drag released on another icon changes the gesture
    // later, which a test below covers.
    EXPECT_EQ(timesPlayed(audio(), ButtonSound), 1);
}

// The swap needs the fist's left edge strictly past the confirm button's middle.
TEST_F(FingerGuessTest, ADragEndingAtTheMiddleSendsTheFistBackWithABounce) {
    driver->tap(ScissorsIcon);
    // Puts the left edge exactly on 670, which is not enough. For a fist 240 wide that is a
    // release at 790, while 791 swaps.
    dragFistTo(670 + fistWidth() / 2);
    EXPECT_EQ(game()->getIsSwapped(), 0);
    driver->wait(0.2);
    // On its way back the fist overshoots its spot to the left; this is the bounce.
    EXPECT_LT(player()->getPositionX(), Left.x);
    settleMoves();
    EXPECT_EQ(player()->getPosition(), Left);
    EXPECT_EQ(master()->getPosition(), Right);
    dragFistTo(671 + fistWidth() / 2);
    EXPECT_EQ(game()->getIsSwapped(), 1);
}

TEST_F(FingerGuessTest, SwappingTwiceOnlyReturnsTheFistAndAShortDragSwapsBack) {
    driver->tap(PaperIcon);
    dragFistTo(900);
    settleMoves();
    // The left edge is past the middle again, but the fists are already swapped: the flag must
    // stay 1 and not toggle.
    dragFistTo(1100);
    settleMoves();
    EXPECT_EQ(player()->getPosition(), Right);
    EXPECT_EQ(master()->getPosition(), Left);
    EXPECT_EQ(game()->getIsSwapped(), 1);
    // Now the left edge is short of 670, which undoes the swap, so the confirm below loses.
    dragFistTo(600);
    EXPECT_EQ(game()->getIsSwapped(), 0);
    settleMoves();
    EXPECT_EQ(player()->getPosition(), Left);
    EXPECT_EQ(master()->getPosition(), Right);
    EXPECT_FALSE(player()->isFlipX());
    driver->frames(2);
    EXPECT_TRUE(master()->isFlipX());
    confirmAndWait();
    expectLost();
}

TEST_F(FingerGuessTest, ADragEndingOnAnIconChangesTheGestureBeforeTheSwapTest) {
    driver->tap(ScissorsIcon);
    Point from = player()->getPosition();
    driver->press(from);
    // Moves by hand in steps of 20, from 432 to 892, because the drag helper only follows a level
    // line and this path has to turn up to the icon.
    for (float x = from.x + 20; x <= 900; x += 20) {
        driver->move(Point(x, from.y));
    }
    // Up to the paper icon, leaving the fist where it was dragged.
    driver->move(Point(900, 420));
    driver->move(PaperIcon);
    driver->release(PaperIcon);
    EXPECT_EQ(Level::gestureOf(player()), Level::Paper);
    EXPECT_EQ(game()->getIsSwapped(), 1);
    settleMoves();
    confirmAndWait();
    expectWon();
    // Scissors beat the paper chosen last; an answer to the first pick would have been rock.
    EXPECT_EQ(master()->frameName(), "FingerGuess_BIG_shear.png");
}

// The confirm may come while the fists still slide: the computer's fist still arrives at its spot.
TEST_F(FingerGuessTest, AConfirmDuringTheSwapLetsTheComputersFistArrive) {
    driver->tap(RockIcon);
    dragFistTo(900);
    // Tapped without settling first, so the gesture is set on a fist that is still sliding and
    // must survive its arrival.
    driver->tap(Confirm);
    EXPECT_EQ(master()->frameName(), "FingerGuess_BIG_cloth.png");
    settleMoves();
    EXPECT_EQ(master()->getPosition(), Left);
    EXPECT_EQ(player()->getPosition(), Right);
    EXPECT_EQ(master()->frameName(), "FingerGuess_BIG_cloth.png");
    // With the 0.35 s of settling this makes 1.95 s, enough for the dialog.
    driver->wait(1.6);
    expectWon();
}

TEST_F(FingerGuessTest, TouchesAfterTheConfirmChangeNothing) {
    driver->tap(ScissorsIcon);
    driver->tap(Confirm);
    driver->tap(PaperIcon);
    dragFistTo(900);
    driver->tap(Confirm);
    EXPECT_EQ(player()->frameName(), "FingerGuess_BIG_shear.png");
    EXPECT_EQ(player()->getPosition(), Left);
    // The first pick and the first confirm; the later touches add none.
    EXPECT_EQ(timesPlayed(audio(), ButtonSound), 2);
    // Runs from the second confirm, so a second round started by it would show up as a doubled
    // dialog or sound.
    driver->wait(1.9);
    expectLost();
}
