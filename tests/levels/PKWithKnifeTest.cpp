/*
 * Plays the knife duel: a stranger walks towards the knife from the start, a tap sends the man
 * after it, and whoever gets there first stabs the other. A man who wins the race is arrested,
 * unless the app went to the background once the stranger's death animation was over; then the
 * level is won. The tests time taps and background trips against this schedule and read the result
 * from states, pictures, sounds and dialogs. The flags for the death and the trip live in the
 * shared GameConfig and can outlast a level, so a new attempt has to clear them.
 */
#include "GameApplication.h"
#include "GameConfig.h"
#include "GameFixture.h"
#include "LevelControler.h"
#include "LevelOutcome.h"
#include "engine/render/FrameCache.h"
#include "levels/GameScenePKWithKnife.h"

#include <gtest/gtest.h>

using engine::Point;
using Level = GameScenePKWithKnife;

namespace {

constexpr const char* KilledText = "Morvane欢迎您!";
constexpr const char* ArrestedText = "皇家饭其实也蛮好的!";
constexpr const char* WinText = "哈哈，姜还是老的辣!";
constexpr Point HintButton{315, 590};
constexpr Point SkipButton{520, 590};
constexpr Point Anywhere{1200, 300};

// A name the cache does not know gives a default Size, so the size checks can report it by frame
// name.
engine::Size frameSize(const std::string& name) {
    engine::SpriteFrame* frame = engine::FrameCache::shared().frame(name);
    return frame ? frame->originalSize() : engine::Size();
}

class PKWithKnifeTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        launch(21);
        ASSERT_NE(duel(), nullptr);
    }

    // Looked up on every call, so after a restart the helpers below speak of the new attempt and
    // its figures.
    Level* duel() const { return running<Level>(); }
    engine::Sprite* man() const { return duel()->getMaster(); }
    engine::Sprite* stranger() const { return duel()->getStranger(); }
    engine::Sprite* police() const { return duel()->getPolice(); }
    GameConfig* config() const { return GameConfig::shareConfig(); }

    void leaveAndComeBack() {
        session->application().onBackground();
        driver->wait(1);
        session->application().onForeground();
    }
    // The man wins the race when he starts at once.
    void stabTheStranger() {
        driver->tap(Anywhere);
        ASSERT_TRUE(waitUntil([&] { return duel()->getStrangerState() == Level::Dead; }, 4));
    }
    // Waits up to 12 s for the end and gives the text of the one dialog, or an empty string if
    // none came. The result of the wait is not needed: without a dialog the caller's comparison
    // fails.
    std::string outcome() {
        waitUntil([&] { return duel()->getIsGameOver(); }, 12);
        std::vector<std::string> won = dialogTexts(duel(), "win");
        std::vector<std::string> lost = dialogTexts(duel(), "over");
        EXPECT_LE(won.size() + lost.size(), 1u);
        return !won.empty() ? won.front() : !lost.empty() ? lost.front() : "";
    }
};

} // namespace

TEST_F(PKWithKnifeTest, SetsUpTheStreetWithTheStrangerAlreadyWalking) {
    EXPECT_EQ(duel()->getMessages(),
              (std::vector<std::string>{"刺死敌人!", "但不要眼睁睁\n的见证杀人的过程！",
                                        "刺死敌人后,退到后台，\n再进来，就行咯。"}));
    EXPECT_EQ(duel()->getHintCount(), 3);
    EXPECT_EQ(audio().currentMusic(), "PK_With_Knife_BG.mp3");
    // Asked for 2.0; the engine keeps volumes within 0..1.
    EXPECT_FLOAT_EQ(audio().musicVolume(), 1.0f);
    EXPECT_EQ(timesPlayed(audio(), "runafter_run.mp3"), 1);
    engine::Sprite* knife = duel()->getKnife();
    EXPECT_EQ(knife->getParent(), duel());
    EXPECT_EQ(knife->getPosition(), Point(630, 81));
    EXPECT_FLOAT_EQ(knife->getScale(), 0.8f);
    EXPECT_EQ(man()->getPosition(), Point(359, 235));
    EXPECT_EQ(man()->frameName(), "Master_Normal.png");
    EXPECT_EQ(police()->getPosition(), Point(-police()->getContentSize().width, 170));
    // He sets out by himself as the level starts, so only an upper limit can be given for his x;
    // his y stays exact.
    EXPECT_LT(stranger()->getPositionX(), 991);
    EXPECT_EQ(stranger()->getPositionY(), 189);
    EXPECT_EQ(duel()->getMasterState(), Level::Standing);
    EXPECT_EQ(duel()->getStrangerState(), Level::Walking);
}

TEST_F(PKWithKnifeTest, TheFiguresAreTallAndWideEnoughForTheKnifeAndEachOther) {
    float knifeWidth = 0.8f * frameSize("knife.png").width;
    EXPECT_GT(knifeWidth, 0);
    for (const char* frame : {"Normal", "Work_1", "Work_2", "Stoop_1", "Stoop_2", "Stoop_3", "Knife_1",
                              "Knife_2", "Knife_3", "Knife_4", "Imprision", "Died_1", "Died_2"}) {
        engine::Size size = frameSize(std::string("Master_") + frame + ".png");
        // From y 235 his box must reach the knife's middle at y 81, and from the knife's left edge its x.
        EXPECT_GE(size.height, 308) << frame;
        EXPECT_GE(size.width, knifeWidth) << frame;
        // All pictures of a figure share one size, so its box does not change when an animation
        // swaps the picture.
        EXPECT_EQ(size, frameSize("Master_Normal.png")) << frame;
    }
    for (const char* frame : {"Work_1", "Work_2", "Stoop_1", "Stoop_2", "Stoop_3", "Knife_1", "Knife_2",
                              "Died_1", "Died_2", "Died_3"}) {
        engine::Size size = frameSize(std::string("man_") + frame + ".png");
        // Half of 216 is 108, the way from his y 189 down to the knife at 81. The man's 308 comes
        // about the same way, from 2 * (235 - 81).
        EXPECT_GE(size.height, 216) << frame;
        EXPECT_GE(size.width, knifeWidth) << frame;
        EXPECT_EQ(size, frameSize("man_Work_1.png")) << frame;
    }
}

struct RaceCase {
    double tapAt; // seconds into the level; negative: no tap
    const char* text;
};

class Race : public PKWithKnifeTest, public ::testing::WithParamInterface<RaceCase> {};

// The tap time plus the man's 1.5 s has to stay below the stranger's 2.3 s. A tap at 0.6 brings
// him there at about 2.1 s and he wins the race; a tap at 1.2 means 2.7 s and he is stabbed.
TEST_P(Race, WhoeverReachesTheKnifeFirstStabsTheOther) {
    if (GetParam().tapAt >= 0) {
        driver->wait(GetParam().tapAt);
        driver->tap(Anywhere);
    }
    EXPECT_EQ(outcome(), GetParam().text);
    EXPECT_FALSE(duel()->getKnife()->isVisible());
    EXPECT_EQ(timesPlayed(audio(), "PK_With_Knife_died.mp3"), 1);
    // Winning the race ends in the arrest here, because these cases never leave the app.
    bool manWon = std::string(GetParam().text) == ArrestedText;
    EXPECT_EQ(duel()->getMasterState(), manWon ? Level::Armed : Level::Dead);
    EXPECT_EQ(duel()->getStrangerState(), manWon ? Level::Dead : Level::Armed);
    EXPECT_EQ(timesPlayed(audio(), "PK_With_Knife_master.mp3"), manWon ? 1 : 0);
    EXPECT_EQ(timesPlayed(audio(), "PK_With_Knife_stranger.mp3"), manWon ? 0 : 1);
    EXPECT_EQ(timesPlayed(audio(), "PK_With_Knife_police.mp3"), manWon ? 1 : 0);
    EXPECT_EQ(man()->frameName(), manWon ? "Master_Imprision.png" : "Master_Died_2.png");
    if (manWon) {
        EXPECT_EQ(stranger()->frameName(), "man_Died_3.png");
        EXPECT_EQ(police()->frameName(), "policeman_3.png");
        // With the police anchored at their middle, their right edge ends up 40 inside the left
        // edge of the man's box.
        EXPECT_FLOAT_EQ(police()->getPositionX(),
                        man()->boundingBox().minX() - police()->getContentSize().width / 2 + 40);
    }
}

// The man needs about 1.5 s to reach the knife, the stranger about 2.3 s.
INSTANTIATE_TEST_SUITE_P(TapTimes, Race,
                         ::testing::Values(RaceCase{-1, KilledText}, RaceCase{0, ArrestedText},
                                           RaceCase{0.6, ArrestedText}, RaceCase{1.2, KilledText},
                                           RaceCase{3.0, KilledText}),
                         [](const auto& info) {
                             // Counts in tenths of a second, since a test name can hold neither a
                             // point nor a minus sign: 0.6 becomes TapAt6.
                             return info.param.tapAt < 0
                                        ? std::string("NoTap")
                                        : "TapAt" + std::to_string(int(info.param.tapAt * 10));
                         });

TEST_F(PKWithKnifeTest, AnyTapStartsTheManOnceAndLaterTapsChangeNothing) {
    // Far from both figures and the knife, clear of the panel's buttons.
    driver->tap(Point(20, 300));
    EXPECT_EQ(duel()->getMasterState(), Level::Walking);
    // Two stretches of equal length are compared below. A walk started afresh by the later taps
    // would cover a different distance in the second one.
    driver->wait(0.5);
    float x = man()->getPositionX();
    EXPECT_GT(x, 359 + 40);
    driver->tap(man()->getPosition());
    driver->tap(Anywhere);
    driver->wait(0.5);
    // Still the one walk: the same pace, not restarted.
    EXPECT_NEAR(man()->getPositionX() - x, x - 359, 6);
}

TEST_F(PKWithKnifeTest, TheStrangerDiesTheBubbleShowsAndThePoliceComeAfterThreeSeconds) {
    stabTheStranger();
    EXPECT_EQ(timesPlayed(audio(), "PK_With_Knife_master.mp3"), 1);
    EXPECT_FALSE(config()->getStrangerDied());
    EXPECT_EQ(duel()->getTalk(), nullptr);
    driver->wait(0.4);
    EXPECT_TRUE(config()->getStrangerDied());
    ASSERT_NE(duel()->getTalk(), nullptr);
    EXPECT_EQ(duel()->getTalk()->getPosition(),
              man()->getPosition() + Point(man()->getContentSize().width / 2 + 50, 90));
    // Makes 3.1 s since the stab, just before the police are due at 3.2 s; the next wait goes just
    // past it.
    driver->wait(2.7);
    EXPECT_EQ(timesPlayed(audio(), "PK_With_Knife_police.mp3"), 0);
    driver->wait(0.2);
    EXPECT_EQ(timesPlayed(audio(), "PK_With_Knife_police.mp3"), 1);
    EXPECT_EQ(outcome(), ArrestedText);
}

TEST_F(PKWithKnifeTest, LeavingTheAppAfterTheStrangerDiedWins) {
    // Sets the record to this level, so that the win can be seen moving it on to 22.
    LevelControler::shareControler()->setLastLevelTag(21);
    stabTheStranger();
    driver->wait(1);
    leaveAndComeBack();
    EXPECT_TRUE(config()->getEnterBackground());
    EXPECT_EQ(outcome(), WinText);
    EXPECT_FALSE(duel()->getTalk()->isVisible());
    EXPECT_EQ(man()->frameName(), "Master_Knife_4.png");
    EXPECT_EQ(timesPlayed(audio(), "PK_With_Knife_police.mp3"), 0);
    EXPECT_LT(police()->getPositionX(), 0);
    EXPECT_EQ(LevelControler::shareControler()->getLastLevelTag(), 22);
    EXPECT_EQ(GameConfig::shareConfig()->getScore(), 110);
}

TEST_F(PKWithKnifeTest, TheWinComesTwoSecondsAfterThePoliceWereDue) {
    stabTheStranger();
    driver->wait(0.5);
    leaveAndComeBack();
    // Game time stood still in the background: the police are still due 3.2 s after the stab.
    driver->wait(2.6);
    // At 0.5 + 2.6 = 3.1 s the man still has this picture, which is up before the police are due.
    // At 3.2 s the trip is taken into account and he changes to Knife_4. The dialog follows 2 s
    // later: not yet there at 5.1 s, but there at 5.3 s.
    EXPECT_EQ(man()->frameName(), "Master_Imprision.png");
    driver->wait(0.2);
    EXPECT_EQ(man()->frameName(), "Master_Knife_4.png");
    driver->wait(1.8);
    EXPECT_TRUE(dialogTexts(duel(), "win").empty());
    driver->wait(0.2);
    EXPECT_EQ(dialogTexts(duel(), "win"), std::vector<std::string>{WinText});
}

class EarlyTrip : public PKWithKnifeTest, public ::testing::WithParamInterface<double> {};

TEST_P(EarlyTrip, LeavingBeforeTheDeathAnimationEndedDoesNotCount) {
    driver->tap(Anywhere);
    // Here the parameter is the longest wait, and running out of time is fine. With 1.0 it ends
    // during the race, as the man needs about 1.5 s; with 4.0 it ends at the stab, and the next
    // line adds 0.2 s to land inside the death animation.
    waitUntil([&] { return duel()->getStrangerState() == Level::Dead; }, GetParam());
    driver->wait(GetParam() > 1 ? 0.2 : 0);
    leaveAndComeBack();
    EXPECT_FALSE(config()->getEnterBackground());
    EXPECT_EQ(outcome(), ArrestedText);
}

// During the race, and 0.2 s into the 0.36 s death animation.
INSTANTIATE_TEST_SUITE_P(Moments, EarlyTrip, ::testing::Values(1.0, 4.0), [](const auto& info) {
    return info.param > 1 ? "DuringTheDeath" : "DuringTheRace";
});

// Nobody taps, so the stranger wins the race. The trip is not recorded, as it is the stranger's
// death that makes one count.
TEST_F(PKWithKnifeTest, ATripWhileTheManLiesDeadChangesNothing) {
    EXPECT_TRUE(waitUntil([&] { return duel()->getMasterState() == Level::Dead; }, 6));
    leaveAndComeBack();
    EXPECT_FALSE(config()->getEnterBackground());
    EXPECT_EQ(outcome(), KilledText);
}

TEST_F(PKWithKnifeTest, ATakenHintFreezesBothFiguresAndTheSoundForFiveSeconds) {
    driver->tap(Anywhere);
    driver->wait(0.3);
    driver->tap(HintButton);
    // The hint's text is used up at the tap, while the hint count drops only when the five seconds
    // are over.
    EXPECT_EQ(duel()->getMessages().size(), 2u);
    driver->frames(1);
    EXPECT_FALSE(audio().isMusicPlaying());
    Point manAt = man()->getPosition();
    Point strangerAt = stranger()->getPosition();
    driver->wait(4.9);
    EXPECT_EQ(man()->getPosition(), manAt);
    EXPECT_EQ(stranger()->getPosition(), strangerAt);
    EXPECT_EQ(duel()->getHintCount(), 3);
    driver->wait(0.2);
    EXPECT_EQ(duel()->getHintCount(), 2);
    EXPECT_TRUE(audio().isMusicPlaying());
    driver->wait(0.3);
    EXPECT_GT(man()->getPositionX(), manAt.x + 30);
    EXPECT_LT(stranger()->getPositionX(), strangerAt.x - 30);
    // The walks went on from where they stood: the man still wins.
    EXPECT_EQ(outcome(), ArrestedText);
}

TEST_F(PKWithKnifeTest, WithNoHintTextLeftTakingAHintFreezesNothing) {
    for (int hint = 0; hint < 3; ++hint) {
        driver->tap(HintButton);
        // Slightly longer than the freeze of 5 s, so each hint is finished before the next. Only
        // about 0.2 s of each round is walking time, which leaves the stranger well short of the
        // knife after three rounds.
        driver->wait(5.2);
    }
    ASSERT_TRUE(duel()->getMessages().empty());
    EXPECT_EQ(duel()->getHintCount(), 0);
    float from = stranger()->getPositionX();
    driver->tap(HintButton);
    driver->wait(0.5);
    EXPECT_LT(stranger()->getPositionX(), from - 30);
    EXPECT_TRUE(audio().isMusicPlaying());
}

TEST_F(PKWithKnifeTest, SkippingStopsTheRace) {
    driver->wait(0.5);
    driver->tap(SkipButton);
    ASSERT_EQ(dialogTexts(duel(), "win").size(), 1u);
    // Far longer than either walk would take, so a race still running would have ended in a
    // stabbing by now.
    driver->wait(6);
    EXPECT_EQ(timesPlayed(audio(), "PK_With_Knife_died.mp3"), 0);
    EXPECT_EQ(duel()->getMasterState(), Level::Standing);
    EXPECT_TRUE(dialogTexts(duel(), "over").empty());
}

TEST_F(PKWithKnifeTest, AFreshAttemptForgetsAnEarlierTripToTheBackground) {
    stabTheStranger();
    driver->wait(1);
    leaveAndComeBack();
    ASSERT_TRUE(config()->getEnterBackground());
    // The flags from the first attempt are still set at this point. If the new level kept them,
    // the second stab would end in a win without any trip, so the arrest at the end proves that
    // they were cleared. The frame lets the new level take over before duel() is asked again.
    duel()->restart();
    driver->frames(1);
    ASSERT_NE(duel(), nullptr);
    EXPECT_FALSE(config()->getEnterBackground());
    EXPECT_FALSE(config()->getStrangerDied());
    stabTheStranger();
    EXPECT_EQ(outcome(), ArrestedText);
}
