/*
 * Plays level 19 with simulated touches and stepped time, then reads the sprites, the dialogs, the
 * stored progress and the audio call log. The level is a race: a tap on the gun sends the bullet
 * off and the man running, and the bullet is the faster unless the knob on the sliding bar slows
 * it. The knob starts off the screen and does nothing before the shot, so a test that needs it
 * must drag the bar, tap the gun and tap the knob in that order. Touches take frames themselves,
 * and the expected positions count them.
 */
#include "GameConfig.h"
#include "GameFixture.h"
#include "LevelControler.h"
#include "LevelOutcome.h"
#include "engine/render/FrameCache.h"
#include "levels/GameSceneSendHePacking.h"

#include <algorithm>
#include <gtest/gtest.h>

using engine::Point;
using Level = GameSceneSendHePacking;

namespace {

constexpr const char* HitText = "SB，不知怎么过了吧！";
constexpr const char* EscapeText = "嗯，把人\n吓跑就好！";
constexpr const char* GunSound = "send_he_packing_gun.mp3";
constexpr Point Gun{378, 146};
constexpr Point BulletStart{470, 200};
constexpr float ManStartX = 658;
// With the bar's centre dragged to x 600 its knob lies at x 1072 to 1168 on the screen.
constexpr float DraggedBarX = 600;
// The middle of that span, (1072 + 1168) / 2 = 1120, at the bar's own height. It meets the knob
// only after the bar has been dragged: with the bar at its start the knob begins at x 1462 and
// this point is on the plain bar.
constexpr Point KnobOnScreen{1120, 443};

// A name the cache does not know gives a default Size instead of a null dereference, so the size
// checks can report it.
engine::Size frameSize(const char* name) {
    engine::SpriteFrame* frame = engine::FrameCache::shared().frame(name);
    return frame ? frame->originalSize() : engine::Size();
}

class SendHePackingTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        launch(19);
        // The getters below go straight through packing(). A fatal failure here keeps the test
        // body from running on a null level.
        ASSERT_NE(packing(), nullptr);
    }

    Level* packing() const { return running<Level>(); }
    engine::Sprite* man() const { return packing()->getPlayer(); }
    engine::Sprite* bullet() const { return packing()->getBullet(); }
    engine::Sprite* bar() const { return packing()->getBulletMenu(); }

    // The bar's centre goes to the finger's x, not to the finger plus the grab offset. Grabbing 80
    // points left of the centre therefore still leaves the centre exactly at x.
    void dragBarTo(float x) {
        driver->press(bar()->getPosition() + Point(-80, 0));
        driver->move(Point(x + 100, 443));
        driver->move(Point(x, 443));
        driver->release(Point(x, 443));
    }
    // A timeout is not reported here; the dialog checks in the callers fail if the level has not
    // ended within 8 s.
    void waitForEnd() {
        waitUntil([&] { return packing()->getIsGameOver(); }, 8);
    }
    // No frame is run between seeing the game-over flag and these checks, so the dialog and the
    // last blood picture must be there by the time the flag is up.
    void expectHit() {
        waitForEnd();
        EXPECT_EQ(dialogTexts(packing(), "over"), std::vector<std::string>{HitText});
        EXPECT_TRUE(dialogTexts(packing(), "win").empty());
        EXPECT_EQ(man()->frameName(), "hero-blood-05.png");
        EXPECT_EQ(bullet()->getParent(), nullptr);
    }
    void expectEscape() {
        waitForEnd();
        EXPECT_EQ(dialogTexts(packing(), "win"), std::vector<std::string>{EscapeText});
        EXPECT_TRUE(dialogTexts(packing(), "over").empty());
        // Only a hit takes the bullet out of the scene, so a parent shows that it never reached
        // the man.
        EXPECT_NE(bullet()->getParent(), nullptr);
    }
};

} // namespace

TEST_F(SendHePackingTest, BuildsTheYardWithTheBarHangingOffTheRightEdge) {
    EXPECT_EQ(packing()->getMessages(),
              (std::vector<std::string>{"用枪声吓跑他，\n但别打死他;",
                                        "MENU左拉，你会知道\n怎样让子弹慢一点飞。"}));
    EXPECT_EQ(audio().currentMusic(), "send_he_packing_background.mp3");
    EXPECT_TRUE(audio().isMusicPlaying());
    const auto& actors = packing()->getActors()->getChildren();
    ASSERT_EQ(actors.size(), 3u);
    EXPECT_EQ(actors[0]->getPosition(), Point(670, 320));
    EXPECT_EQ(packing()->getGun()->getPosition(), Gun);
    EXPECT_EQ(packing()->getGun()->getZOrder(), 1);
    EXPECT_EQ(bullet()->getPosition(), BulletStart);
    EXPECT_EQ(man()->getParent(), packing());
    // One frame of pacing has passed.
    EXPECT_NEAR(man()->getPositionX(), ManStartX, 1);
    EXPECT_EQ(man()->getPositionY(), 149);
    EXPECT_EQ(man()->getZOrder(), 1);
    EXPECT_EQ(bar()->getParent(), packing());
    EXPECT_EQ(bar()->getPosition(), Point(990, 443));
    EXPECT_EQ(packing()->getSlowBullet()->getParent(), bar());
    // 0.8 of the 1340 wide layout is 1072, measured from the bar's left edge because the knob is
    // the bar's child.
    EXPECT_EQ(packing()->getSlowBullet()->getPosition(), Point(1072, 0));
    EXPECT_EQ(packing()->getSlowBullet()->getAnchorPoint(), Point(0, 0));
}

TEST_F(SendHePackingTest, TheSheetHasTheSizesTheLevelNeeds) {
    engine::Size barSize = frameSize("bulletMenu.png");
    // Wider than 700 it reaches past the right edge; the knob at bar-local x 1072 starts off the screen.
    EXPECT_GT(barSize.width, 700);
    EXPECT_GT(990 - barSize.width / 2 + 1072, 1340);
    EXPECT_GT(bar()->toWorld(Point(1072, 0)).x, 1340);
    // Room between the man and the bullet for a knob tap a few frames after the shot.
    float halfWidths = (frameSize("hero-01.png").width + frameSize("bullet.png").width) / 2;
    // The centres start 658 - 470 = 188 apart, which leaves at least 68 points between the boxes.
    // The bullet gains about 12.7 - 7.4 = 5.3 points a frame, so it needs some 13 frames to
    // arrive, just enough for the latest tap tried from the left end, 12 frames after the shot.
    EXPECT_LT(halfWidths, 120);
    // Equal sizes keep the man's box the same when an animation swaps his picture.
    for (const char* frame : {"hero-02.png", "hero-blood-01.png", "hero-blood-03.png", "hero-blood-05.png"}) {
        EXPECT_EQ(frameSize(frame), frameSize("hero-01.png")) << frame;
    }
    EXPECT_GE(frameSize("slowBullet.png").width, 80);
    EXPECT_GE(frameSize("gun.png").height, 100);
}

// One leg of the walk is 188 points in 3.2 s. The checks at 1.6, 4.8 and 8.0 s all fall half-way,
// at 658 + 94 = 752, so only the mirroring tells the way out from the way back.
TEST_F(SendHePackingTest, TheManPacesBackAndForthFacingWhereHeGoes) {
    driver->wait(1.6);
    EXPECT_NEAR(man()->getPositionX(), ManStartX + 94, 1);
    EXPECT_FALSE(man()->isFlipX());
    driver->wait(3.2);
    EXPECT_NEAR(man()->getPositionX(), ManStartX + 94, 1);
    EXPECT_TRUE(man()->isFlipX());
    driver->wait(3.2);
    EXPECT_NEAR(man()->getPositionX(), ManStartX + 94, 1);
    EXPECT_FALSE(man()->isFlipX());
    EXPECT_FALSE(packing()->getIsGameOver());
}

class ShotWithoutKnob : public SendHePackingTest, public ::testing::WithParamInterface<double> {};

TEST_P(ShotWithoutKnob, TheBulletCatchesTheManWhereverHePaces) {
    // A known starting value: a win would move it on to 20, a loss has to leave it at 19.
    LevelControler::shareControler()->setLastLevelTag(19);
    driver->wait(GetParam());
    driver->tap(Gun);
    EXPECT_TRUE(packing()->getIsShot());
    EXPECT_EQ(timesPlayed(audio(), GunSound), 1);
    // The shot turns him to the right even when he was walking back mirrored, as in the 4.0 s
    // case.
    EXPECT_FALSE(man()->isFlipX());
    expectHit();
    EXPECT_LT(man()->getPositionX(), 1340);
    EXPECT_EQ(LevelControler::shareControler()->getLastLevelTag(), 19);
    EXPECT_EQ(GameConfig::shareConfig()->getScore(), 100);
}

// At the left end of his walk, half-way, at the right end, and walking back mirrored.
INSTANTIATE_TEST_SUITE_P(PacingPoints, ShotWithoutKnob, ::testing::Values(0.0, 1.6, 3.2, 4.0),
                         [](const auto& info) {
                             // Test names may hold no decimal point, so 1.6 s becomes
                             // After16Tenths.
                             return "After" + std::to_string(int(info.param * 10)) + "Tenths";
                         });

TEST_F(SendHePackingTest, TheHitStopsEffectsAndShowsTheDialogWhenTheBloodAnimationEnds) {
    driver->tap(Gun);
    // The bullet leaves the scene at the moment of the hit, which makes its missing parent the
    // start of the timing below.
    waitUntil([&] { return bullet()->getParent() == nullptr; }, 2);
    ASSERT_EQ(bullet()->getParent(), nullptr);
    // The removed bullet keeps its last position, so its box can still be compared with the man's.
    EXPECT_TRUE(man()->boundingBox().intersects(bullet()->boundingBox()));
    EXPECT_GT(audio().calls().size(), 0u);
    EXPECT_EQ(audio().calls().back().op, engine::AudioEvent::Op::StopAll);
    float fellAt = man()->getPositionX();
    driver->wait(0.15);
    EXPECT_TRUE(dialogTexts(packing(), "over").empty());
    // Together with the wait before it this makes 0.25 s: the dialog has to come between 0.15 and
    // 0.25 s after the hit.
    driver->wait(0.1);
    EXPECT_EQ(dialogTexts(packing(), "over"), std::vector<std::string>{HitText});
    EXPECT_FLOAT_EQ(man()->getPositionX(), fellAt);
}

struct KnobCase {
    double pacing;  // seconds of pacing before the shot
    int knobFrames; // frames between the shot and the knob tap
};

class SlowKnob : public SendHePackingTest, public ::testing::WithParamInterface<KnobCase> {};

TEST_P(SlowKnob, TappedAfterTheShotLetsTheManRunOff) {
    LevelControler::shareControler()->setLastLevelTag(19);
    // Dragged before the pacing, so that nothing but the counted frames lies between the shot and
    // the knob tap.
    dragBarTo(DraggedBarX);
    driver->wait(GetParam().pacing);
    driver->tap(Gun);
    // The release of the gun tap already takes one of the frames between, hence one less here.
    driver->frames(GetParam().knobFrames - 1);
    driver->tap(KnobOnScreen);
    expectEscape();
    // Gone as soon as his centre passes the edge, not once he is out of sight: within the two frames
    // (7.4 points each) of the check and of his run on.
    EXPECT_GT(man()->getPositionX(), 1340);
    EXPECT_LT(man()->getPositionX(), 1340 + 15);
    EXPECT_EQ(LevelControler::shareControler()->getLastLevelTag(), 20);
    EXPECT_EQ(GameConfig::shareConfig()->getScore(), 110);
    // A hit ends with StopAll; an escape leaves a started sound as the last call.
    EXPECT_EQ(audio().calls().back().op, engine::AudioEvent::Op::Play);
}

// The man at the left end of his walk is the closest to the bullet.
INSTANTIATE_TEST_SUITE_P(TapTimes, SlowKnob,
                         ::testing::Values(KnobCase{0, 2}, KnobCase{0, 3}, KnobCase{0, 12},
                                           KnobCase{3.2, 30}),
                         [](const auto& info) {
                             return "Paced" + std::to_string(int(info.param.pacing * 10)) + "Knob" +
                                    std::to_string(info.param.knobFrames);
                         });

TEST_F(SendHePackingTest, TheBarSlidesOnlySidewaysAndOnlyWhenTheDragStartsOnIt) {
    // The bar's left edge is at 390, so this press misses it and the whole drag must be ignored,
    // whatever the finger does later.
    driver->press(Point(300, 300));
    driver->move(Point(200, 250));
    driver->release(Point(200, 250));
    EXPECT_EQ(bar()->getPosition(), Point(990, 443));
    EXPECT_FALSE(packing()->getIsDragMenu());
    driver->press(Point(1200, 420));
    EXPECT_TRUE(packing()->getIsDragMenu());
    driver->move(Point(700, 300));
    EXPECT_EQ(bar()->getPosition(), Point(700, 443));
    driver->move(Point(500, 200));
    driver->release(Point(500, 200));
    EXPECT_EQ(bar()->getPosition(), Point(500, 443));
    // The knob's right edge: 500 - 600 + 1168 = 1068, well inside the screen.
    EXPECT_LT(bar()->toWorld(Point(1072 + 96, 0)).x, 1340);
}

TEST_F(SendHePackingTest, TheKnobDoesNothingBeforeTheShot) {
    dragBarTo(DraggedBarX);
    driver->tap(KnobOnScreen);
    driver->wait(1);
    EXPECT_EQ(bullet()->getPosition(), BulletStart);
    EXPECT_FALSE(packing()->getIsShot());
    // The early knob tap is not remembered: this shot flies at full speed and hits.
    driver->tap(Gun);
    expectHit();
}

TEST_F(SendHePackingTest, ASecondShotChangesNothing) {
    driver->tap(Gun);
    driver->wait(0.1);
    driver->tap(Gun);
    EXPECT_EQ(timesPlayed(audio(), GunSound), 1);
    // Still the one fast flight, 760 points a second, 16 frames after the first press.
    driver->wait(0.1);
    // Each tap takes two frames and each wait six: 2 + 6 + 2 + 6 = 16, or about 203 points.
    EXPECT_NEAR(bullet()->getPositionX() - BulletStart.x, 760 * 16.0 / 60, 1);
    expectHit();
}

TEST_F(SendHePackingTest, EachKnobTapRestartsTheSlowFlightFromWhereTheBulletIs) {
    dragBarTo(DraggedBarX);
    driver->tap(Gun);
    driver->tap(KnobOnScreen);
    driver->wait(1);
    float from = bullet()->getPositionX();
    driver->tap(KnobOnScreen);
    // A fresh 1140 points over 6 s: the bullet keeps its pace and ends 1140 further than here.
    driver->wait(3);
    // The 2 / 60 is the knob tap itself. The man needs only about 1.5 s to run the 682 points to
    // the edge, so most of this stretch is flown after the level has been won.
    EXPECT_NEAR(bullet()->getPositionX() - from, 190 * (3 + 2.0 / 60), 2);
    expectEscape();
}

TEST_F(SendHePackingTest, AKnobTapDuringTheFallMovesOnlyTheRemovedBullet) {
    dragBarTo(DraggedBarX);
    driver->tap(Gun);
    waitUntil([&] { return bullet()->getParent() == nullptr; }, 2);
    ASSERT_EQ(bullet()->getParent(), nullptr);
    // The tap takes two frames and so falls within the blood animation. It must neither turn the
    // loss into an escape nor bring a second dialog.
    driver->tap(KnobOnScreen);
    expectHit();
    EXPECT_EQ(dialogTexts(packing(), "over").size(), 1u);
}

struct Surface {
    int width;
    int height;
};

class SendHePackingOnPhones : public SendHePackingTest, public ::testing::WithParamInterface<Surface> {
protected:
    void SetUp() override {
        // Calls the base fixture directly, because SendHePackingTest::SetUp would launch the level
        // before the surface size is set.
        GameFixture::SetUp();
        surfaceWidth = GetParam().width;
        surfaceHeight = GetParam().height;
        launch(19);
        ASSERT_NE(packing(), nullptr);
    }
};

// The knob rides on the bar: on a wide phone, where 0.8 of the width lies past the bar's end, it stops
// at the end, and pulled on screen it still slows the bullet.
TEST_P(SendHePackingOnPhones, TheKnobStaysOnItsBarAndSlowsTheBullet) {
    engine::Sprite* knob = packing()->getSlowBullet();
    float width = engine::Director::get()->visibleSize().width;
    float barWidth = bar()->getContentSize().width;
    EXPECT_GE(knob->getPositionX(), 0);
    EXPECT_LE(knob->getPositionX() + knob->getContentSize().width, barWidth);
    // With a bar 1200 wide and a knob 96 wide the limit is 1104. A layout 1340 wide stays below it
    // at 1072; from a width of 1380 on the limit decides.
    EXPECT_FLOAT_EQ(knob->getPositionX(), std::min(0.8f * width, barWidth - knob->getContentSize().width));
    dragBarTo(DraggedBarX);
    // The knob's anchor is its lower left corner, so half its size is added to reach the middle.
    // Worked out after the drag, since the knob moves with the bar.
    engine::Point knobCentre = bar()->toWorld(
        knob->getPosition() + Point(knob->getContentSize().width / 2, knob->getContentSize().height / 2));
    ASSERT_LT(knobCentre.x, width);
    driver->tap(Gun);
    driver->tap(knobCentre);
    expectEscape();
}

INSTANTIATE_TEST_SUITE_P(Surfaces, SendHePackingOnPhones,
                         ::testing::Values(Surface{1340, 640}, Surface{2400, 1080}, Surface{2560, 1080}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });
