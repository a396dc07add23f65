/*
 * Plays level 12, where a ghost flies at a man and the player must drag a cloud off the sun to
 * burn it. The first touch anywhere starts the flight. After that the level is lost if the ghost's
 * box meets the man's, or won if the cloud gets clear of the sun first. The fixture reads the
 * sprites through the scene's getters, while its checks on movement and dialogs let time run, so
 * calling them also moves the level on. The driver supplies one finger, and a second is fed
 * straight to the director.
 */
#include "GameFixture.h"
#include "LevelOutcome.h"
#include "Utils.h"
#include "engine/app/Director.h"
#include "levels/GameSceneSpriteAfraidSunshine.h"

#include <gtest/gtest.h>

using engine::Point;
using Level = GameSceneSpriteAfraidSunshine;

namespace {

constexpr const char* WonText = "看见鬼呀我不怕\n不怕啦!预备唱！";
constexpr const char* LostText = "每个人都有弱点!\n何况是鬼!";
const Point GhostStart(860, 158);
const Point ManAt(390, 96);
const Point SkyAt(463, 428);
const Point Empty(1200, 300);

class SpriteAfraidSunshineTest : public GameFixture {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the helpers below can use
    // ghostLevel() without checking it for null.
    void SetUp() override {
        GameFixture::SetUp();
        launch(12);
        ASSERT_NE(ghostLevel(), nullptr);
    }

    Level* ghostLevel() const { return running<Level>(); }
    engine::Sprite* ghost() const { return ghostLevel()->getzombie(); }
    engine::Sprite* man() const { return ghostLevel()->getactor(); }
    engine::Sprite* cloud() const { return ghostLevel()->getcloud(); }
    engine::Sprite* sun() const { return ghostLevel()->getsun(); }
    // Boxes that merely share an edge count as meeting, which puts the limit at exactly 250 points
    // between the centres.
    bool cloudCoversSun() const { return Utils::boxesMeet(Utils::boxOf(cloud()), Utils::boxOf(sun())); }

    // A second finger, beside the driver's own.
    void otherFinger(void (engine::Director::*phase)(int, Point), Point p) {
        (engine::Director::get()->*phase)(99, p);
        // The touch is only queued by the call above, so one frame must run before its effect can
        // be checked. The id 99 keeps this finger apart from the driver's.
        driver->frames(1);
    }
    // Kind is "over" for the losing dialog and "win" for the winning one. The wait ends as soon as
    // a text of that kind appears, which lets callers measure when it came.
    bool waitForDialog(const std::string& kind, double seconds) {
        return waitUntil([&] { return !dialogTexts(ghostLevel(), kind).empty(); }, seconds);
    }
    void expectGhostMoves() {
        Point before = ghost()->getPosition();
        driver->wait(0.2);
        EXPECT_NE(ghost()->getPosition(), before);
    }
    // Half a second passes here, more than the 0.2 s in which a flying ghost is expected to have
    // moved.
    void expectGhostStill() {
        Point before = ghost()->getPosition();
        driver->wait(0.5);
        EXPECT_EQ(ghost()->getPosition(), before);
    }
    // Ten seconds leave room for the whole 8.5 s flight. A failed ASSERT returns from this helper
    // only, and the calling test carries on.
    void expectCaughtAndLost() {
        ASSERT_TRUE(waitUntil([&] { return ghostLevel()->getIsOver(); }, 10));
        EXPECT_EQ(timesPlayed(audio(), "sunshine_screem.mp3"), 1);
        ASSERT_TRUE(waitForDialog("over", 2));
        EXPECT_EQ(dialogTexts(ghostLevel(), "over"), std::vector<std::string>{LostText});
        EXPECT_TRUE(dialogTexts(ghostLevel(), "win").empty());
    }
};

} // namespace

TEST_F(SpriteAfraidSunshineTest, TheCloudHidesTheSunAndEachActorKeepsOneSize) {
    // The cloud's unscaled box covers the sun's, so the sun is hidden until the cloud is dragged.
    EXPECT_GE(cloud()->getContentSize().width, sun()->getContentSize().width);
    EXPECT_GE(cloud()->getContentSize().height, sun()->getContentSize().height);
    // Every animation frame is compared with the size the sprite has at the start, so an actor
    // keeps its size when its frame changes. The frame's name is added to the message to tell
    // which one differs.
    auto expectSize = [](std::initializer_list<const char*> frames, engine::Size size) {
        for (const char* frame : frames) {
            EXPECT_EQ(engine::Sprite::fromFrame(frame)->getContentSize(), size) << frame;
        }
    };
    expectSize({"ghost_02.png", "ghost_03.png", "ghost_04.png", "ghost_05.png", "fire_02.png", "fire_03.png",
                "fire_04.png", "fire_05.png", "fire_06.png", "fire_07.png"},
               ghost()->getContentSize());
    expectSize(
        {"man_hand_02.png", "man_hand_03.png", "man_death_01.png", "man_death_02.png", "man_death_03.png"},
        man()->getContentSize());
    expectSize({"sun_02.png", "sun_03.png", "sun_04.png", "sun_05.png", "sun_06.png"},
               sun()->getContentSize());
}

TEST_F(SpriteAfraidSunshineTest, BuildsTheSceneAndWaitsForTheFirstTouch) {
    EXPECT_EQ(ghostLevel()->getMessages(), (std::vector<std::string>{"鬼怕光!", "鬼怕太阳！", "拨云见日。"}));
    EXPECT_EQ(audio().currentMusic(), "sunshine_BG.mp3");
    EXPECT_FLOAT_EQ(audio().musicVolume(), 0.3f);
    EXPECT_EQ(ghost()->getPosition(), GhostStart);
    EXPECT_EQ(man()->getPosition(), ManAt);
    EXPECT_EQ(sun()->getPosition(), SkyAt);
    EXPECT_EQ(cloud()->getPosition(), SkyAt);
    EXPECT_FLOAT_EQ(cloud()->getScale(), 1.2f);
    EXPECT_FALSE(sun()->isVisible());
    // Sun and cloud on the level above the batch, the cloud last.
    const auto& children = ghostLevel()->getChildren();
    // Gives a node's place among the children as an iterator, so that two places can be compared
    // with less-than.
    auto place = [&](engine::Node* node) { return std::find(children.begin(), children.end(), node); };
    EXPECT_LT(place(ghostLevel()->getActors()), place(sun()));
    EXPECT_LT(place(sun()), place(cloud()));
    EXPECT_EQ(ghost()->getParent(), ghostLevel()->getActors());

    // Two idle seconds show that time alone does not start the flight.
    driver->wait(2);
    EXPECT_EQ(ghost()->getPosition(), GhostStart);
    EXPECT_TRUE(effectsPlayed().empty());
    EXPECT_FALSE(ghostLevel()->getIsZombieFlying());
}

TEST_F(SpriteAfraidSunshineTest, TheFirstTouchAnywhereSendsTheGhostWhichCatchesTheMan) {
    driver->tap(Empty);
    EXPECT_TRUE(ghostLevel()->getIsZombieFlying());
    // A second tap during the flight must not start it again, so the flying sound still counts
    // one.
    driver->tap(Empty);
    EXPECT_EQ(timesPlayed(audio(), "sunshine_spritefly.mp3"), 1);
    double sentAt = driver->time();
    ASSERT_TRUE(waitUntil([&] { return ghostLevel()->getIsOver(); }, 10));
    // The boxes meet well before the ghost's 8.5 s flight would end.
    EXPECT_LT(driver->time() - sentAt, 8.5);
    EXPECT_TRUE(Utils::boxesMeet(Utils::boxOf(man()), Utils::boxOf(ghost())));
    EXPECT_FALSE(ghostLevel()->getIsTouchAvailable());
    EXPECT_EQ(timesPlayed(audio(), "sunshine_screem.mp3"), 1);
    Point ghostAt = ghost()->getPosition();
    // The offset is (-51, 38): the man is carried to a point left of and above the ghost, which
    // itself stays where it caught him.
    Point carried = ghostAt + Point(-0.3f * 170, 0.2f * 190);

    // The dialog must come between 1.45 and 1.95 s after the catch. By then the man has turned
    // upside down, shrunk to 0.9 and faded out completely.
    driver->wait(1.45);
    EXPECT_TRUE(dialogTexts(ghostLevel(), "over").empty());
    ASSERT_TRUE(waitForDialog("over", 0.5));
    EXPECT_EQ(dialogTexts(ghostLevel(), "over"), std::vector<std::string>{LostText});
    EXPECT_EQ(ghost()->getPosition(), ghostAt);
    EXPECT_EQ(ghost()->frameName(), "ghost_05.png");
    EXPECT_EQ(man()->frameName(), "man_death_03.png");
    EXPECT_NEAR(man()->getPositionX(), carried.x, 0.01);
    EXPECT_NEAR(man()->getPositionY(), carried.y, 0.01);
    EXPECT_NEAR(man()->getRotation(), 180, 0.01);
    EXPECT_NEAR(man()->getScale(), 0.9, 0.001);
    EXPECT_EQ(man()->getOpacity(), 0);
}

// The parameter is true when the touch is cancelled and false when the finger is lifted. Both must
// end the hold, or the ghost would hang in the air for good.
class GhostHeld : public SpriteAfraidSunshineTest, public ::testing::WithParamInterface<bool> {};

TEST_P(GhostHeld, TheGhostWaitsWhileTheFingerStaysAndGoesOnWhenItEnds) {
    bool cancelled = GetParam();
    driver->tap(Empty);
    driver->wait(1);
    // The ghost has moved for a second, so the press needs its present position rather than
    // GhostStart. The checks then keep the finger down for 3 s in all, showing that the hold does
    // not run out by itself.
    driver->press(ghost()->getPosition());
    expectGhostStill();
    driver->wait(2);
    expectGhostStill();
    if (cancelled) {
        driver->cancel(ghost()->getPosition());
    } else {
        driver->release(ghost()->getPosition());
    }
    expectGhostMoves();
    expectCaughtAndLost();
}

INSTANTIATE_TEST_SUITE_P(Ends, GhostHeld, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Cancelled" : "Lifted"; });

TEST_F(SpriteAfraidSunshineTest, LiftingAnyFingerLetsTheHeldGhostGoOn) {
    driver->tap(Empty);
    driver->press(ghost()->getPosition());
    otherFinger(&engine::Director::queueTouchBegan, Empty);
    expectGhostStill();
    // The hold is not tied to the finger that began it: the second finger ends its touch far from
    // the ghost, and the ghost flies on while the first is still down.
    otherFinger(&engine::Director::queueTouchEnded, Empty);
    expectGhostMoves();
    driver->release(ghost()->getPosition());
}

// The parameter tells whether the ghost is already on its way when the man is touched. The flying
// sound counts one in both cases, as a touch on the man also serves as the first touch.
class ManTouched : public SpriteAfraidSunshineTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ManTouched, TheGhostRushesAtHimAndTheLevelIsLost) {
    bool ghostAlreadyFlying = GetParam();
    if (ghostAlreadyFlying) {
        driver->tap(Empty);
        driver->wait(1);
    }
    driver->tap(ManAt);
    EXPECT_TRUE(ghostLevel()->getIsZombieFlying());
    EXPECT_FALSE(ghostLevel()->getIsTouchAvailable());
    EXPECT_EQ(timesPlayed(audio(), "sunshine_spritefly.mp3"), 1);
    EXPECT_EQ(timesPlayed(audio(), "xie-e.mp3"), 1);
    driver->wait(0.3);
    EXPECT_TRUE(ghost()->frameName() == "ghost_02.png" || ghost()->frameName() == "ghost_03.png");
    // Touch is off: the cloud can no longer save him.
    driver->swipe(SkyAt, SkyAt + Point(400, 0), 0.2);
    EXPECT_EQ(cloud()->getPosition(), SkyAt);
    // The rush must arrive within a second, where the ordinary flight may take several.
    ASSERT_TRUE(waitUntil([&] { return ghostLevel()->getIsOver(); }, 1));
    expectCaughtAndLost();
}

INSTANTIATE_TEST_SUITE_P(When, ManTouched, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "WhileFlying" : "AsFirstTouch"; });

// The parameter is the number of moves that make up the 360-point drag.
class CloudDragged : public SpriteAfraidSunshineTest, public ::testing::WithParamInterface<int> {};

TEST_P(CloudDragged, ClearOfTheSunItBurnsTheGhostAndWins) {
    int steps = GetParam();
    driver->press(SkyAt);
    EXPECT_TRUE(ghostLevel()->getIsZombieFlying());
    EXPECT_TRUE(ghostLevel()->getIsTouchCloud());
    // Up and to the right: the cloud follows sideways only, at the sun's height, until it is clear (more
    // than 250 points away); the moves after that leave it where it is.
    float clearAt = 0;
    double outAt = 0;
    for (int step = 1; step <= steps; ++step) {
        // With 12 moves each adds 30 points: the eighth reaches 240 and still covers the sun, the
        // ninth reaches 270 and clears it. With one move dx is 360 at once.
        float dx = 360.0f * static_cast<float>(step) / static_cast<float>(steps);
        driver->move(SkyAt + Point(dx, 40.0f * static_cast<float>(step) / static_cast<float>(steps)));
        EXPECT_TRUE(sun()->isVisible());
        EXPECT_FLOAT_EQ(cloud()->getPositionY(), SkyAt.y);
        EXPECT_EQ(ghostLevel()->getIsSunOut(), dx > 250);
        // Zero stands for not yet clear, which works because the first dx is at least 30. Only the
        // first clearing move is recorded, since the cloud stops there and the win is timed from
        // it.
        if (dx > 250 && clearAt == 0) {
            clearAt = dx;
            outAt = driver->time();
        }
    }
    // The cloud rests at x = 463 + 270 = 733 after the slow drag and at 463 + 360 = 823 after the
    // swipe.
    EXPECT_FLOAT_EQ(cloud()->getPositionX(), SkyAt.x + clearAt);
    EXPECT_FALSE(ghostLevel()->getIsTouchAvailable());
    Point ghostAt = ghost()->getPosition();
    driver->release(SkyAt + Point(360, 40));

    // The sun shines out in 0.45 s; then the ghost burns for 1.8 s where it stopped.
    ASSERT_TRUE(waitUntil([&] { return timesPlayed(audio(), "sunshine_smile.mp3") == 1; }, 1));
    EXPECT_NEAR(driver->time() - outAt, 0.45, 0.05);
    EXPECT_EQ(sun()->frameName(), "sun_06.png");
    EXPECT_EQ(timesPlayed(audio(), "sunshine_spritescreem.mp3"), 1);
    // This ends about 2.35 s after the sun came out: past the burning, but before the dialog due
    // at 3 s.
    driver->wait(1.9);
    EXPECT_EQ(ghost()->frameName(), "fire_07.png");
    EXPECT_EQ(ghost()->getPosition(), ghostAt);
    ASSERT_TRUE(waitForDialog("win", 1));
    EXPECT_NEAR(driver->time() - outAt, 3, 0.05);
    EXPECT_EQ(dialogTexts(ghostLevel(), "win"), std::vector<std::string>{WonText});
    EXPECT_FALSE(ghostLevel()->getIsOver());
}

// A slow drag, and a swipe that clears the sun in a single move.
INSTANTIATE_TEST_SUITE_P(Steps, CloudDragged, ::testing::Values(12, 1),
                         [](const auto& info) { return std::to_string(info.param) + "Moves"; });

TEST_F(SpriteAfraidSunshineTest, ACloudTouchingTheSunAtAnEdgeStillCoversIt) {
    // Half the widths: 150 + 100 = 250.
    driver->press(SkyAt);
    // At 250 the edges coincide and the sun still counts as covered; one point further it is out.
    driver->move(SkyAt + Point(250, 0));
    EXPECT_TRUE(cloudCoversSun());
    EXPECT_FALSE(ghostLevel()->getIsSunOut());
    driver->move(SkyAt + Point(251, 0));
    EXPECT_TRUE(ghostLevel()->getIsSunOut());
    // Once clear the cloud stays where it is.
    ghostLevel()->setIsTouchAvailable(true);
    // Clearing the sun had switched touches off. With them back on, the cloud can only be staying
    // put because the sun is already out.
    driver->move(SkyAt + Point(100, 0));
    EXPECT_FLOAT_EQ(cloud()->getPositionX(), SkyAt.x + 251);
}

TEST_F(SpriteAfraidSunshineTest, OnceTheSunIsOutTheGhostCatchesNobody) {
    driver->tap(Empty);
    // Going left works as well as going right: 300 points exceed the 250 needed.
    driver->swipe(SkyAt, SkyAt - Point(300, 0), 0.1);
    ASSERT_TRUE(ghostLevel()->getIsSunOut());
    // Putting the ghost right on the man makes their boxes meet, which before the sun was out
    // would have lost the level.
    ghost()->setPosition(man()->getPosition());
    ASSERT_TRUE(waitForDialog("win", 3.1));
    EXPECT_FALSE(ghostLevel()->getIsOver());
    EXPECT_EQ(timesPlayed(audio(), "sunshine_screem.mp3"), 0);
    EXPECT_TRUE(dialogTexts(ghostLevel(), "over").empty());
}

TEST_F(SpriteAfraidSunshineTest, AGhostHeldWhenThePauseMenuOpensIsLetGoWithTheFinger) {
    driver->tap(Empty);
    driver->press(ghost()->getPosition());
    driver->backKey();
    ASSERT_TRUE(ghostLevel()->getMenuIsShow());
    // Refused while paused; the hold still ends with the finger.
    driver->release(ghost()->getPosition());
    driver->backKey();
    ASSERT_FALSE(ghostLevel()->getMenuIsShow());
    expectGhostMoves();
    // The rush reaches the man: the level is lost instead of stuck.
    driver->tap(ManAt);
    EXPECT_EQ(timesPlayed(audio(), "xie-e.mp3"), 1);
    expectCaughtAndLost();
}

TEST_F(SpriteAfraidSunshineTest, ARushLetsGoOfAGhostHeldByAnotherFinger) {
    driver->tap(Empty);
    driver->press(ghost()->getPosition());
    otherFinger(&engine::Director::queueTouchBegan, ManAt);
    // The first finger is still down on the ghost, so it is the rush itself that ends the hold.
    EXPECT_FALSE(ghost()->isHeld());
    expectCaughtAndLost();
}

// The order must match the array in endName, which is indexed by these values.
enum class CloudTouchEnd { Lifted, Cancelled, LiftedWhilePaused, CancelledWhilePaused };

class CloudTouchOver : public SpriteAfraidSunshineTest,
                       public ::testing::WithParamInterface<CloudTouchEnd> {};

// The dragging flag has to be cleared by every way a touch can end, even under the pause menu,
// where other touches are refused. Were it left set, the next drag from an empty spot would pull
// the cloud along.
TEST_P(CloudTouchOver, ALaterTouchElsewhereDoesNotDragTheCloud) {
    CloudTouchEnd end = GetParam();
    bool paused = end == CloudTouchEnd::LiftedWhilePaused || end == CloudTouchEnd::CancelledWhilePaused;
    driver->press(SkyAt);
    driver->move(SkyAt + Point(40, 0));
    ASSERT_FLOAT_EQ(cloud()->getPositionX(), SkyAt.x + 40);
    if (paused) {
        // The first back key opens the pause menu before the finger ends, and the second closes it
        // again so that the later touch is accepted.
        driver->backKey();
    }
    if (end == CloudTouchEnd::Lifted || end == CloudTouchEnd::LiftedWhilePaused) {
        driver->release(SkyAt + Point(40, 0));
    } else {
        driver->cancel(SkyAt + Point(40, 0));
    }
    if (paused) {
        driver->backKey();
    }
    EXPECT_FALSE(ghostLevel()->getIsTouchCloud());
    driver->press(Empty);
    driver->move(Empty + Point(-500, 0));
    EXPECT_FLOAT_EQ(cloud()->getPositionX(), SkyAt.x + 40);
    EXPECT_FALSE(ghostLevel()->getIsSunOut());
}

std::string endName(const ::testing::TestParamInfo<CloudTouchEnd>& info) {
    static const char* const names[] = {"Lifted", "Cancelled", "LiftedWhilePaused", "CancelledWhilePaused"};
    return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Ends, CloudTouchOver,
                         ::testing::Values(CloudTouchEnd::Lifted, CloudTouchEnd::Cancelled,
                                           CloudTouchEnd::LiftedWhilePaused,
                                           CloudTouchEnd::CancelledWhilePaused),
                         endName);
