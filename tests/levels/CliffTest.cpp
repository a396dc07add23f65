#include "GameConfig.h"
#include "GameFixture.h"
#include "LevelControler.h"
#include "LevelOutcome.h"
#include "Utils.h"
#include "engine/audio/AudioEngine.h"
#include "levels/GameSceneCliff.h"

#include <gtest/gtest.h>

using engine::Point;
using Level = GameSceneCliff;

namespace {

constexpr const char* FallText = "爱我你就救救我!";
constexpr const char* WinText = "就这点小伎俩\n骗不了我!";
// The road's right edge: the road sits at x 557 and is 880 wide.
constexpr float Edge = 997;
constexpr float StopX = Edge - 40;
constexpr Point Label{805, 471};

class CliffTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        launch(8);
        ASSERT_NE(cliff(), nullptr);
    }

    Level* cliff() const { return running<Level>(); }
    engine::Sprite* man() const { return cliff()->getactor(); }
    engine::Sprite* label() const { return cliff()->getlabel(); }
    engine::Sprite* sign() const { return cliff()->getsign(); }
    int opacity() const { return label()->getOpacity(); }

    // One finger down on the label, then moves over it; each movement is a rub.
    void rub(int moves) {
        driver->press(Label);
        for (int step = 0; step < moves; ++step) {
            driver->move(Label + Point(step % 2 ? 20 : -20, 0));
        }
        driver->release(Label);
    }
    // The label rubbed off in 22 steps, and the man's walk to his stop over.
    void warnAndWait() {
        rub(21);
        ASSERT_EQ(opacity(), 0);
        ASSERT_TRUE(waitUntil([&] { return cliff()->getIsTouchAvailable(); }, 2));
    }
    std::vector<std::string> over() const { return dialogTexts(cliff(), "over"); }
    std::vector<std::string> won() const { return dialogTexts(cliff(), "win"); }
};

} // namespace

TEST_F(CliffTest, TheManSetsOffUnderTheRedSignThatSaysNoDanger) {
    EXPECT_EQ(cliff()->getMessages(),
              (std::vector<std::string>{"想办法告诉他前方危\n险", "用手把无字抹掉后"}));
    EXPECT_EQ(audio().currentMusic(), "huaji-kongbu.mp3");
    EXPECT_TRUE(audio().isMusicPlaying());
    EXPECT_FLOAT_EQ(audio().musicVolume(), 0.3f);

    const auto& actors = cliff()->getActors()->getChildren();
    ASSERT_EQ(actors.size(), 5u);
    EXPECT_EQ(static_cast<engine::Sprite*>(actors[0].get())->frameName(), "Cliffbg.png");
    EXPECT_EQ(actors[0]->getPosition(), Point(670, 320));
    EXPECT_EQ(actors[1], cliff()->getroad());
    EXPECT_EQ(actors[2], man());
    EXPECT_EQ(actors[3], sign());
    EXPECT_EQ(actors[4], label());
    EXPECT_EQ(cliff()->getroad()->getPosition(), Point(557, 108));
    EXPECT_EQ(sign()->getPosition(), Label);
    EXPECT_EQ(label()->getPosition(), Label);
    EXPECT_FLOAT_EQ(sign()->getScale(), 0.7f);
    EXPECT_FLOAT_EQ(label()->getScale(), 0.7f);
    EXPECT_EQ(sign()->getColor(), (engine::Color3{218, 15, 0}));
    EXPECT_EQ(sign()->frameName(), "no danger.png");
    EXPECT_EQ(opacity(), 255);

    // He walks to the edge at a steady pace.
    float startX = man()->getPositionX();
    EXPECT_NEAR(startX, 327, 3);
    driver->wait(2);
    EXPECT_NEAR(man()->getPositionX() - startX, (Edge - 327) * 2 / 5, 2);
    EXPECT_FLOAT_EQ(man()->getPositionY(), 297);
}

TEST_F(CliffTest, TheArtLetsHimStopOnScreenAndKeepsTheLabelApartFromHim) {
    EXPECT_FLOAT_EQ(cliff()->roadEnd(), Edge);
    EXPECT_EQ(cliff()->getroad()->getContentSize(), (engine::Size{880, 200}));
    // Every frame of the man has one size, so his box stays put while he animates.
    for (const char* frame : {"rise02.png", "bow01.png", "bow02.png", "fall_01.png", "fall_04.png"}) {
        man()->setFrameByName(frame);
        EXPECT_EQ(man()->getContentSize(), (engine::Size{120, 180})) << frame;
    }
    man()->setPosition(StopX, 297);
    engine::Rect manBox = Utils::boxOf(man());
    EXPECT_LE(manBox.maxX(), 1340);
    EXPECT_FALSE(Utils::boxesMeet(manBox, Utils::boxOf(label())));
    EXPECT_GE(label()->getContentSize().width, 100);
    EXPECT_GE(label()->getContentSize().height, 100);
}

TEST_F(CliffTest, TheSignGrownToWarnStaysClearOfTheSkipButtonAndOfTheMansHead) {
    warnAndWait();
    driver->wait(1);
    ASSERT_NEAR(sign()->getScale(), 1.1f, 0.001);
    engine::Size drawn = sign()->getContentSize();
    drawn.width *= sign()->getScale();
    drawn.height *= sign()->getScale();
    Point topLeft = sign()->getPosition() + Point(-drawn.width / 2 + 2, drawn.height / 2 - 2);
    // The skip button stands at (520, 590), 190 x 70: a finger on the sign's top left corner must not
    // reach it, nor anywhere along the sign's top edge.
    EXPECT_LT(topLeft.y, 590 - 35);
    for (float x = topLeft.x; x <= topLeft.x + 140; x += 20) {
        driver->tap(Point(x, topLeft.y));
    }
    EXPECT_TRUE(won().empty());
    EXPECT_EQ(GameConfig::shareConfig()->getScore(), 100);
    float bottom = sign()->getPositionY() - drawn.height / 2;
    EXPECT_GT(bottom, man()->getPositionY() + man()->getContentSize().height / 2);
}

TEST_F(CliffTest, LeftAloneHeWalksOffTheEdgeAtFiveSecondsAndFalls) {
    ASSERT_TRUE(waitUntil([&] { return cliff()->getHasFallen(); }, 6));
    EXPECT_NEAR(driver->time(), 5, 0.05);
    EXPECT_FLOAT_EQ(man()->getPositionX(), Edge);
    EXPECT_FALSE(cliff()->getIsTouchAvailable());
    EXPECT_EQ(timesPlayed(audio(), "cliff_falldownscreem.mp3"), 1);
    ASSERT_FALSE(audio().calls().empty());
    EXPECT_TRUE(
        std::any_of(audio().calls().begin(), audio().calls().end(), [](const engine::AudioEvent& call) {
            return call.op == engine::AudioEvent::Op::StopAll;
        }));
    EXPECT_TRUE(over().empty());

    driver->wait(0.55);
    EXPECT_EQ(over(), std::vector<std::string>{FallText});
    EXPECT_TRUE(won().empty());
    EXPECT_EQ(man()->getPosition(), Point(Edge, 320 - 600));
    EXPECT_EQ(man()->frameName(), "fall_04.png");
    EXPECT_EQ(LevelControler::shareControler()->getLastLevelTag(), 1);
}

TEST_F(CliffTest, RubbingTakesTwentyTwoStrokesTheLastWipingTheFaintRest) {
    driver->press(Label);
    EXPECT_EQ(opacity(), 245);
    EXPECT_TRUE(cliff()->getIsRubbing());
    for (int step = 1; step <= 20; ++step) {
        driver->move(Label + Point(step % 2 ? 20 : -20, 0));
        ASSERT_EQ(opacity(), 245 - 10 * step);
    }
    EXPECT_FALSE(cliff()->getIsWarned());
    driver->move(Label);
    EXPECT_EQ(opacity(), 0);
    EXPECT_TRUE(cliff()->getIsWarned());
    EXPECT_FALSE(cliff()->getIsTouchAvailable());
    driver->release(Label);

    // He walks on to 40 points before the edge, stops there and waits while the sign pulses.
    float warnedAt = static_cast<float>(driver->time());
    driver->wait(1);
    EXPECT_NEAR(sign()->getScale(), 0.8f, 0.02);
    ASSERT_TRUE(waitUntil([&] { return cliff()->getIsTouchAvailable(); }, 1));
    EXPECT_NEAR(driver->time() - warnedAt, 1.5, 0.05);
    EXPECT_FLOAT_EQ(man()->getPositionX(), StopX);
    driver->wait(1);
    EXPECT_NEAR(sign()->getScale(), 1.1f, 0.001);
    EXPECT_FALSE(cliff()->getHasFallen());
}

TEST_F(CliffTest, MovesRubOnlyOverTheLabelAndOnlyOnceATouchHasBegunOnIt) {
    // A finger that comes down beside the label does not rub, even when it slides over it.
    driver->press(Label + Point(0, -150));
    driver->move(Label);
    driver->move(Label + Point(10, 0));
    driver->release(Label);
    EXPECT_EQ(opacity(), 255);
    EXPECT_FALSE(cliff()->getIsRubbing());

    driver->tap(Label);
    EXPECT_EQ(opacity(), 245);
    // From then on any finger rubs, wherever it came down, but only while over the label.
    driver->press(Label + Point(0, -150));
    EXPECT_EQ(opacity(), 245);
    driver->move(Label + Point(0, -100));
    EXPECT_EQ(opacity(), 245);
    driver->move(Label);
    EXPECT_EQ(opacity(), 235);
    driver->release(Label);
}

TEST_F(CliffTest, ATapOnAFaintLabelClearsItAtOnce) {
    label()->setOpacity(9);
    driver->tap(Label);
    EXPECT_EQ(opacity(), 0);
    EXPECT_TRUE(cliff()->getIsWarned());
    label()->setOpacity(10);
    EXPECT_TRUE(waitUntil([&] { return cliff()->getIsTouchAvailable(); }, 2));
    // At 10 a tap still only fades it.
    driver->tap(Label);
    EXPECT_EQ(opacity(), 0);
    EXPECT_FALSE(cliff()->getIsTouchAvailable());
}

TEST_F(CliffTest, TappingTheWaitingManWinsFourSecondsLater) {
    LevelControler::shareControler()->setLastLevelTag(8);
    warnAndWait();
    // While he waits nothing happens, however long it takes.
    driver->wait(6);
    EXPECT_FLOAT_EQ(man()->getPositionX(), StopX);
    EXPECT_TRUE(over().empty());

    driver->tap(man()->getPosition());
    float tappedAt = static_cast<float>(driver->time());
    EXPECT_FALSE(cliff()->getIsTouchAvailable());
    EXPECT_EQ(timesPlayed(audio(), "cliff_hahadown.mp3"), 1);
    EXPECT_EQ(man()->frameName(), "bow01.png");
    driver->wait(0.5);
    EXPECT_EQ(man()->frameName(), "bow02.png");

    // After the bow he turns round, laughing, and walks off to the left.
    ASSERT_TRUE(waitUntil([&] { return man()->isFlipX(); }, 1));
    EXPECT_NEAR(driver->time() - tappedAt, 1, 0.05);
    EXPECT_EQ(timesPlayed(audio(), "cliff_backwalklaugh.mp3"), 1);
    driver->wait(2.1);
    EXPECT_EQ(man()->getPosition(), Point(-30, 297));
    EXPECT_TRUE(won().empty());

    ASSERT_TRUE(waitUntil([&] { return !won().empty(); }, 1.5));
    EXPECT_NEAR(driver->time() - tappedAt, 4, 0.05);
    EXPECT_EQ(won(), std::vector<std::string>{WinText});
    EXPECT_TRUE(over().empty());
    EXPECT_EQ(LevelControler::shareControler()->getLastLevelTag(), 9);
    EXPECT_EQ(GameConfig::shareConfig()->getScore(), 110);
}

TEST_F(CliffTest, ATouchBesideTheWaitingManWarnsHimAgain) {
    warnAndWait();
    driver->tap({300, 500});
    EXPECT_FALSE(cliff()->getIsTouchAvailable());
    // He walks on the spot for a moment and the sign pulses once more; then he waits again.
    driver->wait(1);
    EXPECT_NEAR(sign()->getScale(), 0.8f, 0.02);
    EXPECT_FLOAT_EQ(man()->getPositionX(), StopX);
    driver->wait(0.55);
    EXPECT_TRUE(cliff()->getIsTouchAvailable());
    EXPECT_EQ(timesPlayed(audio(), "cliff_hahadown.mp3"), 0);
    driver->tap(man()->getPosition());
    EXPECT_EQ(timesPlayed(audio(), "cliff_hahadown.mp3"), 1);
}

// A finger still on the label once it is gone: its movements are ignored while touch is off.
TEST_F(CliffTest, MovementsWhileTouchIsOffChangeNothing) {
    driver->press(Label);
    for (int step = 0; step < 21; ++step) {
        driver->move(Label + Point(step % 2 ? 20 : -20, 0));
    }
    ASSERT_TRUE(cliff()->getIsWarned());
    float warnedAt = static_cast<float>(driver->time());
    // Rubbing on during his walk neither restarts it nor the sign's pulse.
    for (int frame = 0; frame < 60; ++frame) {
        driver->move(Label + Point(frame % 2 ? 20 : -20, 0));
    }
    EXPECT_NEAR(sign()->getScale(), 0.8f, 0.02);
    ASSERT_TRUE(waitUntil([&] { return cliff()->getIsTouchAvailable(); }, 1));
    EXPECT_NEAR(driver->time() - warnedAt, 1.5, 0.05);
    driver->release(Label);

    // The winning tap, then a finger over the label during the bow: the bow and the win go on.
    driver->tap(man()->getPosition());
    float tappedAt = static_cast<float>(driver->time());
    driver->press(Label);
    for (int frame = 0; frame < 30; ++frame) {
        driver->move(Label + Point(frame % 2 ? 20 : -20, 0));
    }
    driver->release(Label);
    EXPECT_FALSE(cliff()->getIsTouchAvailable());
    ASSERT_TRUE(waitUntil([&] { return man()->isFlipX(); }, 1));
    EXPECT_NEAR(driver->time() - tappedAt, 1, 0.05);
    ASSERT_TRUE(waitUntil([&] { return !won().empty(); }, 4));
    EXPECT_EQ(won(), std::vector<std::string>{WinText});
    EXPECT_EQ(timesPlayed(audio(), "cliff_hahadown.mp3"), 1);
}

TEST_F(CliffTest, OncePastTheStopLineHeCannotBeSaved) {
    label()->setOpacity(5);
    ASSERT_TRUE(waitUntil([&] { return man()->getPositionX() > StopX; }, 5));
    driver->tap(Label);
    EXPECT_EQ(opacity(), 5);
    EXPECT_FALSE(cliff()->getIsWarned());
    ASSERT_TRUE(waitUntil([&] { return !over().empty(); }, 1));
    EXPECT_EQ(over(), std::vector<std::string>{FallText});
}
