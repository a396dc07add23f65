/*
 * Plays the boxing level through simulated taps and timed waits, then checks scene state, sounds
 * and dialogs. Two paths are covered. A tap on the hero's eye sends a heart to the boxer, he
 * blushes, and a tap on his eye then starts the sparks and leads to the win dialog. A tap on
 * either man's body instead makes the boxer charge, and the collision leads to a punch and the
 * defeat dialog. The order of taps matters, because the boxer's eye counts as his body until the
 * hero has winked.
 */
#include "GameConfig.h"
#include "GameFixture.h"
#include "LevelControler.h"
#include "LevelOutcome.h"
#include "Utils.h"
#include "engine/audio/AudioEngine.h"
#include "levels/GameSceneFightForPrincess.h"

#include <gtest/gtest.h>

using engine::Point;
using Level = GameSceneFightForPrincess;

namespace {

constexpr const char* WinText = "基佬都来谈恋爱!\n谈到世界充满爱!";
constexpr const char* KnockOutText = "一拳就被KO了！";
constexpr Point Hero{442, 320};
// The centres are 478 points apart. The heart crosses that distance in one second and the boxer
// walks at the same rate, so 478 returns in the position checks below.
constexpr Point Boxer{920, 320};
// 0.33 x the boxer's 300-point height above each man's centre.
constexpr Point HeroEye{442, 419};
constexpr Point BoxerEye{920, 419};
// On each man's belly, well below his eye.
constexpr Point HeroBody{442, 260};
// 60 points below the centre. The boxer is 300 high and reaches down to y 170, so 260 is on his
// body, while his eye spot stays above y 320.
constexpr Point BoxerBody{920, 260};

// The accessors ask for the running level on each call instead of keeping a pointer. They
// dereference it unchecked, so they need a launched level.
class FightForPrincessTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        launch(10);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no accessor runs on a
        // null level.
        ASSERT_NE(fight(), nullptr);
    }

    Level* fight() const { return running<Level>(); }
    engine::Sprite* hero() const { return fight()->getactor(); }
    engine::Sprite* boxer() const { return fight()->getfighter(); }
    engine::Sprite* heart() const { return fight()->getheart(); }
    engine::Sprite* sparks() const { return fight()->getelectricity(); }
    // Holds one entry per defeat dialog: empty means the level is not lost, and a size above one
    // would reveal a second ending.
    std::vector<std::string> over() const { return dialogTexts(fight(), "over"); }
    std::vector<std::string> won() const { return dialogTexts(fight(), "win"); }

    // The wink, the heart's second-long flight and the boxer's blush: his eye answers from then on.
    void winkAndWaitForTheBlush() {
        driver->tap(HeroEye);
        ASSERT_TRUE(fight()->getHasWinked());
        // ASSERT here returns from this helper alone, and the calling test carries on after a
        // failure. The limit of 1.2 s leaves some room over the one-second flight.
        ASSERT_TRUE(waitUntil([&] { return !heart()->isVisible(); }, 1.2));
        // Relies on the blush starting by the time the heart is hidden. If it began later, this
        // wait would pass at once and the next tap would come too early.
        ASSERT_TRUE(waitUntil([&] { return !boxer()->actionWithTag(Level::FighterBlushing); }, 0.4));
    }
    // Reads the tagged walking action, so it turns false as soon as the walk is stopped, even
    // though the punch follows.
    bool charging() const { return boxer()->actionWithTag(Level::FighterWalking) != nullptr; }
};

} // namespace

TEST_F(FightForPrincessTest, TheMenSquareUpUnderTheFightCaptionWithInvisibleEyes) {
    EXPECT_EQ(fight()->getMessages(), (std::vector<std::string>{"让他们相爱。", "让他们放电。\n",
                                                                "先点击主角的眼睛\n再点击Grumsk的眼睛"}));
    EXPECT_EQ(audio().currentMusic(), "fighter_BG.mp3");
    EXPECT_TRUE(audio().isMusicPlaying());
    EXPECT_FLOAT_EQ(audio().musicVolume(), 0.3f);
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"fight_dang.mp3"});

    const auto& actors = fight()->getActors()->getChildren();
    // Fatal on purpose: the indexed checks below would read out of range if there were fewer
    // children.
    ASSERT_EQ(actors.size(), 8u);
    EXPECT_EQ(static_cast<engine::Sprite*>(actors[0].get())->frameName(), "bground.png");
    EXPECT_EQ(actors[0]->getPosition(), Point(670, 320));
    EXPECT_EQ(actors[1], fight()->getlbFight());
    EXPECT_EQ(actors[2], hero());
    EXPECT_EQ(actors[3], boxer());
    EXPECT_EQ(actors[4], fight()->getfightEye());
    EXPECT_EQ(actors[5], fight()->getactorEye());
    EXPECT_EQ(actors[6], heart());
    EXPECT_EQ(actors[7], sparks());
    EXPECT_EQ(fight()->getlbFight()->getPosition(), Point(670, 515));
    EXPECT_EQ(hero()->getPosition(), Hero);
    EXPECT_EQ(boxer()->getPosition(), Boxer);
    EXPECT_EQ(fight()->getfightEye()->getPosition(), BoxerEye);
    EXPECT_EQ(fight()->getactorEye()->getPosition(), HeroEye);
    // The eyes are transparent, not hidden or absent. Their boxes still mark where a tap counts as
    // an eye.
    EXPECT_EQ(fight()->getfightEye()->getOpacity(), 0);
    EXPECT_EQ(fight()->getactorEye()->getOpacity(), 0);
    EXPECT_EQ(heart()->getPosition(), HeroEye);
    EXPECT_FALSE(heart()->isVisible());
    // 670 is the centre of the background; the midpoint between the men would be 681.
    EXPECT_EQ(sparks()->getPosition(), Point(670, 419));
    EXPECT_EQ(sparks()->frameName(), "light 1.png");
    EXPECT_FALSE(sparks()->isVisible());
    EXPECT_FALSE(Level::isMarked(hero()));
    EXPECT_FALSE(Level::isMarked(boxer()));

    // Left alone, nobody moves.
    driver->wait(3);
    EXPECT_EQ(boxer()->getPosition(), Boxer);
    EXPECT_TRUE(over().empty());
}

TEST_F(FightForPrincessTest, TheArtPutsBothEyesOnTheMenAndKeepsTheBoxerOneSize) {
    engine::Size boxerSize = boxer()->getContentSize();
    // Other numbers hang on this size: 0.33 x 300 = 99 puts the eyes at y 419, and 0.3 x 260 = 78
    // is half of his narrowed collision box.
    EXPECT_EQ(boxerSize, (engine::Size{260, 300}));
    // Every boxer frame has his size: the collision box must not change while he walks and punches.
    for (const char* frame : {"bad01.png", "bad03.png", "bad04.png", "bad05.png", "bad06.png", "bad07.png",
                              "bad08.png", "bad09.png", "bad10.png"}) {
        EXPECT_EQ(engine::Sprite::fromFrame(frame)->getContentSize(), boxerSize) << frame;
    }
    engine::Size heroSize = hero()->getContentSize();
    for (const char* frame :
         {"hero01.png", "hero02.png", "hero03.png", "hero04.png", "hero05.png", "hero06.png"}) {
        EXPECT_EQ(engine::Sprite::fromFrame(frame)->getContentSize(), heroSize) << frame;
    }
    // The eye spots lie on the bodies (so a tap on the boxer's eye before the wink starts the fight), and
    // stay clear of the men's centres.
    engine::Rect heroEye = Utils::boxOf(fight()->getactorEye());
    engine::Rect boxerEye = Utils::boxOf(fight()->getfightEye());
    EXPECT_TRUE(Utils::boxHolds(Utils::boxOf(hero()), HeroEye));
    EXPECT_TRUE(Utils::boxHolds(Utils::boxOf(boxer()), BoxerEye));
    // The eye is 99 points above the centre, so a smaller half-height keeps its lower edge above y
    // 320 and leaves the belly taps outside it.
    EXPECT_LT(heroEye.size.height / 2, 0.33f * boxerSize.height);
    EXPECT_FALSE(Utils::boxHolds(heroEye, Hero));
    EXPECT_FALSE(Utils::boxHolds(boxerEye, Boxer));
    EXPECT_FALSE(Utils::boxesMeet(heroEye, Utils::boxOf(fight()->getlbFight())));
    EXPECT_GE(heroEye.size.width, 48);
    EXPECT_GE(heroEye.size.height, 48);
}

TEST_F(FightForPrincessTest, AWinkAHeartAndATapOnTheBoxersEyeMakeThemFallInLove) {
    // Starts progress at this level, so that the 11 checked after the win shows it moved on by
    // one.
    LevelControler::shareControler()->setLastLevelTag(10);
    driver->tap(HeroEye);
    EXPECT_EQ(timesPlayed(audio(), "fight_heartfly.mp3"), 1);
    EXPECT_TRUE(fight()->getHasWinked());
    EXPECT_TRUE(Level::isMarked(hero()));
    EXPECT_EQ(hero()->frameName(), "hero04.png");
    EXPECT_TRUE(heart()->isVisible());
    // The tap's release frame counts: 0.53 s into the flight.
    driver->wait(0.5);
    // 442 + 478 x 0.533 is about 697. One frame moves the heart 8 points, so a tolerance of 2
    // catches an error of a single frame.
    EXPECT_NEAR(heart()->getPositionX(), 442 + 478 * (0.5 + 1.0 / 30), 2);
    EXPECT_FLOAT_EQ(heart()->getPositionY(), 419);

    // The heart reaches the boxer's eye after a second and he blushes.
    ASSERT_TRUE(waitUntil([&] { return !heart()->isVisible(); }, 0.6));
    EXPECT_EQ(heart()->getPosition(), BoxerEye);
    EXPECT_TRUE(boxer()->actionWithTag(Level::FighterBlushing));
    driver->frames(3);
    // Two frames alternate during the blush, so either one is accepted.
    EXPECT_TRUE(boxer()->frameName() == "bad07.png" || boxer()->frameName() == "bad08.png");
    ASSERT_TRUE(waitUntil([&] { return !boxer()->actionWithTag(Level::FighterBlushing); }, 0.3));

    driver->tap(BoxerEye);
    EXPECT_EQ(timesPlayed(audio(), "fight_electricity.mp3"), 1);
    EXPECT_TRUE(sparks()->isVisible());
    EXPECT_TRUE(fight()->getIsInLove());
    EXPECT_TRUE(Level::isMarked(boxer()));
    EXPECT_FALSE(fight()->getIsTouchAvailable());
    // The sparks crackle for 0.54 s, then they are in love.
    driver->wait(0.45);
    EXPECT_TRUE(sparks()->isVisible());
    // 0.45 s have passed already; another 0.15 s at most covers the 0.54 s of sparks.
    ASSERT_TRUE(waitUntil([&] { return !sparks()->isVisible(); }, 0.15));
    EXPECT_EQ(timesPlayed(audio(), "fight_waou.mp3"), 1);
    ASSERT_NE(fight()->getBigLove(), nullptr);
    ASSERT_NE(fight()->getlbLove(), nullptr);
    EXPECT_EQ(fight()->getBigLove()->getPosition(), Point(670, 320));
    EXPECT_EQ(fight()->getlbLove()->getPosition(), Point(670, 170));
    driver->wait(1.05);
    EXPECT_FLOAT_EQ(fight()->getBigLove()->getScale(), 0.6f);
    EXPECT_FLOAT_EQ(fight()->getlbLove()->getScale(), 1.3f);
    std::string boxerFrame = boxer()->frameName();
    std::string heroFrame = hero()->frameName();
    EXPECT_TRUE(boxerFrame == "bad09.png" || boxerFrame == "bad10.png") << boxerFrame;
    EXPECT_TRUE(heroFrame == "hero05.png" || heroFrame == "hero06.png") << heroFrame;

    // Three seconds after they fell in love the level is won.
    driver->wait(1.8);
    // 1.05 + 1.8 = 2.85 s since they fell in love, just short of the three seconds. The next wait
    // allows for the rest.
    EXPECT_TRUE(won().empty());
    ASSERT_TRUE(waitUntil([&] { return !won().empty(); }, 0.3));
    EXPECT_EQ(won(), std::vector<std::string>{WinText});
    EXPECT_TRUE(over().empty());
    EXPECT_EQ(LevelControler::shareControler()->getLastLevelTag(), 11);
    EXPECT_EQ(GameConfig::shareConfig()->getScore(), 110);
    driver->wait(1);
    EXPECT_EQ(won().size(), 1u);
    EXPECT_EQ(timesPlayed(audio(), "fight_kingwalk.mp3"), 0);
}

// One tap that must start the charge. The name becomes the test's suffix, so it has to be unique
// and made of letters, digits or underscores.
struct ChargeCase {
    const char* name;
    Point tap;
    bool winkFirst;
};

class Charge : public FightForPrincessTest, public ::testing::WithParamInterface<ChargeCase> {};

TEST_P(Charge, TheBoxerWalksIntoTheHeroPunchesAndKnocksHimOut) {
    if (GetParam().winkFirst) {
        winkAndWaitForTheBlush();
    }
    driver->tap(GetParam().tap);
    EXPECT_EQ(timesPlayed(audio(), "fight_kingwalk.mp3"), 1);
    EXPECT_FALSE(fight()->getIsTouchAvailable());
    EXPECT_TRUE(charging());
    EXPECT_EQ(timesPlayed(audio(), "fight_electricity.mp3"), 0);
    driver->wait(0.3);
    // 0.3 s plus the two frames of the tap make 0.33 s, which puts him near x 762. The tolerance
    // is a little more than one frame's step of 8 points.
    EXPECT_NEAR(boxer()->getPositionX(), 920 - 478 * 0.33, 10);

    // Their narrowed boxes (60 % of 200 and 260 points wide) meet 138 points apart, 0.71 s into the walk.
    ASSERT_TRUE(waitUntil([&] { return fight()->getIsHit(); }, 1));
    // Half-widths of 60 and 78 add up to 138. He moves about 8 points a frame, so he may stop up
    // to one step closer than that.
    EXPECT_NEAR(boxer()->getPositionX() - 442, 138, 9);
    EXPECT_FALSE(charging());
    EXPECT_TRUE(boxer()->actionWithTag(Level::FighterPunching));
    float stoppedAt = boxer()->getPositionX();
    driver->wait(0.15);
    EXPECT_EQ(boxer()->frameName(), "bad04.png");
    ASSERT_TRUE(waitUntil([&] { return timesPlayed(audio(), "fight_bumb2.mp3") == 1; }, 0.1));
    EXPECT_FLOAT_EQ(boxer()->getPositionX(), stoppedAt);

    // The hero reels for 0.27 s, drops 150 points in 0.2 s, cries out and the level is lost.
    ASSERT_TRUE(waitUntil([&] { return !over().empty(); }, 0.6));
    EXPECT_EQ(over(), std::vector<std::string>{KnockOutText});
    // The drop takes him from y 320 to 170 with x unchanged.
    EXPECT_EQ(hero()->getPosition(), Point(442, 170));
    EXPECT_EQ(hero()->frameName(), "hero03.png");
    EXPECT_EQ(timesPlayed(audio(), "runafter_dogbitman.mp3"), 1);
    EXPECT_TRUE(won().empty());
    // The collision timer runs on behind the dialog without ending the level again.
    driver->wait(2);
    EXPECT_TRUE(fight()->isScheduled("tick1"));
    EXPECT_EQ(over().size(), 1u);
    EXPECT_EQ(timesPlayed(audio(), "fight_bumb2.mp3"), 1);
}

// The boxer's eye after the wink is left out, because that tap starts the sparks instead of a
// charge.
INSTANTIATE_TEST_SUITE_P(Taps, Charge,
                         ::testing::Values(ChargeCase{"HeroBody", HeroBody, false},
                                           ChargeCase{"BoxerBody", BoxerBody, false},
                                           ChargeCase{"BoxerEyeBeforeTheWink", BoxerEye, false},
                                           ChargeCase{"HeroBodyAfterTheWink", HeroBody, true},
                                           ChargeCase{"BoxerBodyAfterTheWink", BoxerBody, true}),
                         [](const auto& info) { return info.param.name; });

TEST_F(FightForPrincessTest, WhileTheHeartFliesAndTheBoxerBlushesEveryTouchIsIgnored) {
    driver->tap(HeroEye);
    // Four taps 0.2 s apart fill most of the one-second flight, so the blush must begin within the
    // next 0.2 s.
    for (Point spot : {HeroBody, BoxerBody, BoxerEye, HeroEye}) {
        driver->wait(0.2);
        driver->tap(spot);
    }
    ASSERT_TRUE(waitUntil([&] { return boxer()->actionWithTag(Level::FighterBlushing) != nullptr; }, 0.2));
    driver->tap(BoxerBody);
    driver->tap(BoxerEye);
    EXPECT_FALSE(charging());
    EXPECT_EQ(timesPlayed(audio(), "fight_kingwalk.mp3"), 0);
    EXPECT_EQ(timesPlayed(audio(), "fight_electricity.mp3"), 0);
    EXPECT_EQ(timesPlayed(audio(), "fight_heartfly.mp3"), 1);
    // Ignored taps leave the level's touch flag on, whereas a charge or the sparks turn it off.
    EXPECT_TRUE(fight()->getIsTouchAvailable());

    // Once the blush is over the boxer's eye answers.
    ASSERT_TRUE(waitUntil([&] { return !boxer()->actionWithTag(Level::FighterBlushing); }, 0.3));
    driver->tap(BoxerEye);
    EXPECT_TRUE(fight()->getIsInLove());
}

TEST_F(FightForPrincessTest, ASecondTapOnTheHerosEyeIsRefusedAndNeverStartsTheFight) {
    driver->tap(HeroEye);
    driver->wait(0.5);
    Point midFlight = heart()->getPosition();
    driver->tap(HeroEye);
    // A restarted flight would have put the heart back near x 442, behind the point noted before
    // the tap.
    EXPECT_GT(heart()->getPositionX(), midFlight.x);
    // The wink is already done, so the helper's own tap is one more refused tap, and its waits
    // follow the first flight to the end of the blush.
    winkAndWaitForTheBlush();
    // The marked eye refuses the touch: no second heart, and no attack though it lies on his body.
    driver->tap(HeroEye);
    // Longer than a heart's flight or the 0.71 s walk to the hero, so either would have shown by
    // now.
    driver->wait(1.2);
    EXPECT_EQ(timesPlayed(audio(), "fight_heartfly.mp3"), 1);
    EXPECT_FALSE(heart()->isVisible());
    EXPECT_FALSE(charging());
    EXPECT_EQ(boxer()->getPosition(), Boxer);
    EXPECT_TRUE(fight()->getIsTouchAvailable());
}

TEST_F(FightForPrincessTest, ATapBesideTheMenDoesNothing) {
    // The gap between the men, the fight caption, and a spot right of the boxer, whose box ends at
    // x 1050.
    for (Point spot : {Point(670, 320), Point(670, 515), Point(1200, 150)}) {
        driver->tap(spot);
    }
    driver->wait(1.5);
    EXPECT_EQ(boxer()->getPosition(), Boxer);
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"fight_dang.mp3"});
    EXPECT_TRUE(fight()->getIsTouchAvailable());
}

TEST_F(FightForPrincessTest, OnceTheSparksFlyTheMenCanNoLongerCollide) {
    winkAndWaitForTheBlush();
    driver->tap(BoxerEye);
    ASSERT_TRUE(fight()->getIsInLove());
    // Puts the men on top of each other, which would count as a hit at the next check if
    // collisions were still tested.
    boxer()->setPosition(Hero);
    // Covers the 0.54 s of sparks and the three seconds up to the win.
    driver->wait(4);
    EXPECT_FALSE(fight()->getIsHit());
    EXPECT_EQ(timesPlayed(audio(), "fight_bumb2.mp3"), 0);
    EXPECT_EQ(won(), std::vector<std::string>{WinText});
    EXPECT_TRUE(over().empty());
}

TEST_F(FightForPrincessTest, TheCollisionUsesBoxesNarrowedByAFifthOnEachSide) {
    // 60 + 78 = 138 points between centres: touching narrowed boxes meet.
    boxer()->setPosition(442 + 138.5f, 320);
    driver->frames(2);
    EXPECT_FALSE(fight()->getIsHit());
    boxer()->setPosition(442 + 138, 320);
    driver->frames(1);
    // Both edges are now at x 502, and mere contact counts. Nobody tapped: the position alone
    // triggers the hit, and the defeat follows as after a charge.
    EXPECT_TRUE(fight()->getIsHit());
    EXPECT_FALSE(fight()->getIsTouchAvailable());
    ASSERT_TRUE(waitUntil([&] { return !over().empty(); }, 1));
    EXPECT_EQ(over(), std::vector<std::string>{KnockOutText});
}
