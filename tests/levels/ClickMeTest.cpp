/*
 * Drives level 4 with simulated touches and checks how it ends: a touch lifted on the big button
 * loses, one lifted on the menu button wins, and one lifted elsewhere leaves the level undecided.
 * The fixture launches a fresh level for every test, and the two parameterised suites feed it
 * tables of points. Those suites end in a shared step that lets the animations run out, then reads
 * the result from the sounds played and cross-checks it against the dialogs. The last two tests
 * follow a loss and a win step by step, so their waits and the order of their taps matter.
 */
#include "GameConfig.h"
#include "GameFixture.h"
#include "LevelControler.h"
#include "LevelOutcome.h"
#include "engine/audio/AudioEngine.h"
#include "levels/GameSceneClickMe.h"

#include <gtest/gtest.h>

using engine::Point;

namespace {

constexpr const char* LoseText = "叫你\n点你就点啊？SB!!";
constexpr const char* WinText = "哎呀过关了,\n不要太得意哦！";

enum class Outcome { Nothing, Lost, Won };

class ClickMeTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        launch(4);
        // A fatal failure here makes GoogleTest skip the test body, so the tests can dereference
        // clickMe() without checking it again.
        ASSERT_NE(clickMe(), nullptr);
    }

    GameSceneClickMe* clickMe() const { return running<GameSceneClickMe>(); }
    // What the player ends up with once every animation is over.
    Outcome settle() {
        // One second outlasts the explosion, whose dialog opens well under a second after the tap;
        // a shorter wait could report a loss before its dialog exists.
        driver->wait(1);
        bool lost = timesPlayed(audio(), "clickMe_bumb.mp3") > 0;
        bool won = timesPlayed(audio(), "clickMe_haha.mp3") > 0;
        // Sound and dialog must agree both ways: a sound without exactly this one dialog fails,
        // and so does this dialog without the sound.
        EXPECT_EQ(lost, dialogTexts(clickMe(), "over") == std::vector<std::string>{LoseText});
        EXPECT_EQ(won, dialogTexts(clickMe(), "win") == std::vector<std::string>{WinText});
        EXPECT_FALSE(lost && won);
        return lost ? Outcome::Lost : won ? Outcome::Won : Outcome::Nothing;
    }

    static constexpr Point ClickMe{664, 313};
    static constexpr Point Menu{1055, 513};
};

} // namespace

TEST_F(ClickMeTest, PutsTheBigButtonInTheMiddleAndTheMenuButtonUpRight) {
    EXPECT_EQ(clickMe()->getMessages(),
              (std::vector<std::string>{"叫你点的地方不要点", "找到屏幕上的Menu，\n点击即可过关!"}));
    EXPECT_EQ(audio().currentMusic(), "ji-jing.mp3");
    EXPECT_FLOAT_EQ(audio().musicVolume(), 0.3f);
    const auto& actors = clickMe()->getActors()->getChildren();
    // Fatal because the lines below index the list, which would be out of range with fewer
    // children.
    ASSERT_EQ(actors.size(), 3u);
    EXPECT_EQ(actors[0]->getPosition(), Point(670, 320));
    EXPECT_EQ(actors[1], clickMe()->getBtnClickMe());
    EXPECT_EQ(actors[2], clickMe()->getBtnClickWin());
    EXPECT_EQ(clickMe()->getBtnClickMe()->getPosition(), ClickMe);
    EXPECT_EQ(clickMe()->getBtnClickWin()->getPosition(), Menu);
    EXPECT_EQ(clickMe()->getBtnClickMe()->frameName(), "click_me_01.png");
    EXPECT_EQ(clickMe()->getBtnClickWin()->frameName(), "button.png");
}

struct TapCase {
    Point at;
    Outcome outcome;
};

// Inheriting the fixture gives each point its own newly launched level, so a lost case cannot
// affect the next one.
class ClickMeTap : public ClickMeTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(ClickMeTap, OnlyTheTwoBoxesDecideEdgesIncluded) {
    driver->tap(GetParam().at);
    EXPECT_EQ(settle(), GetParam().outcome);
}

// The click-me box spans (514, 163) to (814, 463), the menu button's (1000, 483) to (1110, 543).
INSTANTIATE_TEST_SUITE_P(
    Boxes, ClickMeTap,
    ::testing::Values(TapCase{{664, 313}, Outcome::Lost}, TapCase{{514, 163}, Outcome::Lost},
                      TapCase{{814, 463}, Outcome::Lost}, TapCase{{513, 313}, Outcome::Nothing},
                      TapCase{{664, 464}, Outcome::Nothing}, TapCase{{1055, 513}, Outcome::Won},
                      TapCase{{1000, 483}, Outcome::Won}, TapCase{{1110, 543}, Outcome::Won},
                      TapCase{{999, 513}, Outcome::Nothing}, TapCase{{1055, 544}, Outcome::Nothing},
                      TapCase{{300, 330}, Outcome::Nothing}, TapCase{{1100, 250}, Outcome::Nothing},
                      TapCase{{670, 600}, Outcome::Nothing}),
    [](const auto& info) {
        // GoogleTest allows only letters, digits and underscores in these names and needs them
        // unique, hence whole numbers joined by x: (514, 163) becomes At514x163.
        return "At" + std::to_string(int(info.param.at.x)) + "x" + std::to_string(int(info.param.at.y));
    });

// One finger's path. Pressing at (300, 330), outside both boxes, and lifting at (664, 313) still
// loses, while pressing on the big button and lifting at (1055, 513) wins.
struct SlideCase {
    Point pressAt;
    Point releaseAt;
    Outcome outcome;
};

class ClickMeSlide : public ClickMeTest, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(ClickMeSlide, TheLiftingPointDecides) {
    driver->press(GetParam().pressAt);
    // Holding the finger down for a few frames shows that the press alone triggers neither ending.
    driver->frames(5);
    EXPECT_EQ(timesPlayed(audio(), "clickMe_bumb.mp3"), 0);
    EXPECT_EQ(timesPlayed(audio(), "clickMe_haha.mp3"), 0);
    driver->move(GetParam().releaseAt);
    driver->release(GetParam().releaseAt);
    EXPECT_EQ(settle(), GetParam().outcome);
}

INSTANTIATE_TEST_SUITE_P(Slides, ClickMeSlide,
                         ::testing::Values(SlideCase{{664, 313}, {300, 330}, Outcome::Nothing},
                                           SlideCase{{664, 313}, {700, 200}, Outcome::Lost},
                                           SlideCase{{300, 330}, {664, 313}, Outcome::Lost},
                                           SlideCase{{664, 313}, {1055, 513}, Outcome::Won},
                                           SlideCase{{1055, 513}, {900, 513}, Outcome::Nothing}),
                         [](const auto& info) {
                             const SlideCase& c = info.param;
                             return "From" + std::to_string(int(c.pressAt.x)) + "x" +
                                    std::to_string(int(c.pressAt.y)) + "To" +
                                    std::to_string(int(c.releaseAt.x)) + "x" +
                                    std::to_string(int(c.releaseAt.y));
                         });

TEST_F(ClickMeTest, TheButtonBlowsUpAtOnceAndTheDialogFollowsTheExplosion) {
    engine::Sprite* button = clickMe()->getBtnClickMe();
    driver->tap(ClickMe);
    EXPECT_EQ(button->getParent(), nullptr);
    EXPECT_FALSE(clickMe()->getIsTouchAvailable());
    const auto& actors = clickMe()->getActors()->getChildren();
    // Still three: the button has left the list and the explosion has joined at its end, which is
    // why back() finds it.
    ASSERT_EQ(actors.size(), 3u);
    engine::Sprite* blast = dynamic_cast<engine::Sprite*>(actors.back().get());
    ASSERT_NE(blast, nullptr);
    EXPECT_EQ(blast->getPosition(), Point(670, 320));
    // The menu button no longer wins while it burns.
    driver->tap(Menu);
    // This wait and the next bracket the dialog's arrival: not yet open after 0.6 s, open 0.15 s
    // later.
    driver->wait(0.6);
    EXPECT_TRUE(dialogTexts(clickMe(), "over").empty());
    EXPECT_FALSE(clickMe()->getIsGameOver());
    driver->wait(0.15);
    EXPECT_EQ(dialogTexts(clickMe(), "over"), std::vector<std::string>{LoseText});
    EXPECT_EQ(blast->frameName(), "blow_up_01.png");
    EXPECT_EQ(timesPlayed(audio(), "clickMe_haha.mp3"), 0);
    EXPECT_EQ(timesPlayed(audio(), "clickMe_bumb.mp3"), 1);
    EXPECT_EQ(LevelControler::shareControler()->getLastLevelTag(), 1);
}

TEST_F(ClickMeTest, TheMenuButtonWinsAtOnceAndOpensLevelFive) {
    // Marks level 4 as the highest open level, so that winning it moves the tag on to 5.
    LevelControler::shareControler()->setLastLevelTag(4);
    driver->tap(Menu);
    // Checked without any wait, since a win has no explosion to delay its dialog.
    EXPECT_EQ(dialogTexts(clickMe(), "win"), std::vector<std::string>{WinText});
    EXPECT_FALSE(clickMe()->getIsTouchAvailable());
    EXPECT_EQ(LevelControler::shareControler()->getLastLevelTag(), 5);
    EXPECT_EQ(GameConfig::shareConfig()->getScore(), 110);
    // The won dialog covers the trap.
    driver->tap(ClickMe);
    EXPECT_EQ(settle(), Outcome::Won);
    // The button is still in the scene, whereas a tap that reached it would have removed it at
    // once.
    EXPECT_NE(clickMe()->getBtnClickMe()->getParent(), nullptr);
}
