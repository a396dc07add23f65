/*
 * Drives the keypad level by taps and checks the four typed digits, the clock with its hands and
 * music, the toggle of sun and moon, and how the level ends. Digits fill the places from the left;
 * one that is impossible in its place loses at once, otherwise ok compares the places with the
 * phone's clock. Where the time matters it is pinned first and then runs with the driver, so
 * wait() moves game and clock on together. The dialogs come with a delay, so the tests wait before
 * they look for them.
 */
#include "GameFixture.h"
#include "LevelOutcome.h"
#include "NodeSearch.h"
#include "engine/audio/AudioEngine.h"
#include "engine/platform/WallClock.h"
#include "engine/render/Label.h"
#include "engine/ui/MenuItem.h"
#include "levels/GameSceneNowTime.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

using engine::Point;
using Level = GameSceneNowTime;

namespace {

constexpr const char* WinText = "竟然过!\n这关不Wobblix啊!";
constexpr const char* LoseText = "泡妞都把时间给\n输错了!郁闷!。";
constexpr const char* KeySound = "now_time_button.mp3";
constexpr const char* BlastSound = "now_time_zadang.mp3";

class NowTimeTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        launch(20);
        ASSERT_NE(nowTime(), nullptr);
    }

    Level* nowTime() const { return running<Level>(); }
    // From now on the phone's clock reads the given local time "HH:MM:SS" and runs with the game.
    void setClock(const std::string& hhmmss) {
        std::optional<std::tm> start = engine::WallClock::parseIso("2026-12-25T" + hhmmss);
        ASSERT_TRUE(start);
        double pinnedAt = driver->time();
        engine::HeadlessDriver* run = driver.get();
        // The clock reads the start time plus the driver time passed since the pinning: pinned at
        // 09:59:58, it shows 10:00:01 after wait(3). The function holds a plain pointer to the
        // driver, so it may only be called while the fixture's driver lives.
        engine::Director::get()->clock().pin(*start, [run, pinnedAt] { return run->time() - pinnedAt; });
    }
    // Key k of the keypad: "1" … "9", "0", "C", "ok".
    static Point key(int k) { return Point(670 + 89 + 60 * (k % 4), 320 - 91 - 51 * (k / 4)); }
    // The keys are numbered from 0, so '1' is key 0 and '0' comes after '9' as key 9. For example
    // '7' is key 6, in column 2 of row 1, at (879, 178).
    static Point digitKey(char digit) { return key(digit == '0' ? 9 : digit - '1'); }
    // Takes digits, 'C' for clear and 'k' for ok; any other character would be treated as a digit
    // and miss its key.
    void type(const std::string& keys) {
        for (char c : keys) {
            driver->tap(c == 'C' ? key(Level::ClearKey) : c == 'k' ? key(Level::OkKey) : digitKey(c));
        }
    }
    // The places are the level's children with tags 0 to 3, and an empty one reads "-", so "25"
    // typed gives "25--".
    std::string shown() const {
        std::string text;
        for (int i = 0; i < Level::PlaceCount; ++i) {
            text += dynamic_cast<engine::Label*>(nowTime()->childWithTag(i))->getString();
        }
        return text;
    }
    engine::Node* hourHand() const { return nowTime()->childWithTag(Level::HourHandTag); }
    engine::Node* minuteHand() const { return nowTime()->childWithTag(Level::MinuteHandTag); }
    // Needs a running action on both hands, so it turns false as soon as one of them stands still.
    bool handsTurn() const {
        return hourHand()->runningActionCount() > 0 && minuteHand()->runningActionCount() > 0;
    }
    bool musicPlaying() const { return audio().isMusicPlaying(); }

    static constexpr Point Clock{444.5f, 458.5f};
    static constexpr Point Sun{990, 500};
};

} // namespace

TEST_F(NowTimeTest, ShowsFourEmptyPlacesTheKeypadTheClockAndTheSun) {
    EXPECT_EQ(nowTime()->getMessages(),
              (std::vector<std::string>{"点击时钟会停下的,\n点击太阳会变化的哦!", "游戏的东西都是骗\n人的;",
                                        "时间就是你手机的\n时间啦!"}));
    EXPECT_EQ(audio().currentMusic(), "now_time_shijian.mp3");
    EXPECT_FLOAT_EQ(audio().musicVolume(), 0.5f);
    const Point places[] = {{733, 318}, {808, 318}, {889, 318}, {961, 318}};
    for (int i = 0; i < Level::PlaceCount; ++i) {
        auto* place = dynamic_cast<engine::Label*>(nowTime()->childWithTag(i));
        ASSERT_NE(place, nullptr) << i;
        EXPECT_EQ(place->getString(), "-");
        EXPECT_EQ(place->getPosition(), places[i]);
        EXPECT_EQ(place->fontName(), "Arial");
        EXPECT_FLOAT_EQ(place->fontSize(), 40);
    }
    std::vector<engine::TextItem*> keys = findAll<engine::TextItem>(nowTime());
    ASSERT_EQ(keys.size(), 13u);
    const char* texts[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "C", "ok"};
    // The items are expected in the order they are found: the twelve keys first, each with its own
    // index as tag, then the clock as number 12.
    for (int k = 0; k < 12; ++k) {
        EXPECT_EQ(keys[k]->getTag(), k);
        EXPECT_EQ(keys[k]->label()->getString(), texts[k]);
        EXPECT_EQ(keys[k]->getPosition(), key(k));
        EXPECT_EQ(keys[k]->getContentSize(), engine::Size(60, 50));
    }
    EXPECT_EQ(keys[12]->getTag(), Level::ClockItem);
    EXPECT_EQ(keys[12]->getPosition(), Clock);
    EXPECT_EQ(keys[12]->getContentSize(), engine::Size(130, 130));
    auto* sun = findFirst<engine::ToggleItem>(nowTime());
    ASSERT_NE(sun, nullptr);
    EXPECT_EQ(sun->getTag(), Level::SunItem);
    EXPECT_EQ(sun->getPosition(), Sun);
    EXPECT_FLOAT_EQ(sun->getScale(), 0.7f);
    EXPECT_EQ(hourHand()->getPosition(), Clock);
    // Each hand is anchored at a corner of its picture, and that corner sits on the clock's
    // centre, so turning the hand swings it round the centre.
    EXPECT_EQ(hourHand()->getAnchorPoint(), Point(0, 0));
    EXPECT_EQ(minuteHand()->getAnchorPoint(), Point(0, 1));
    EXPECT_EQ(hourHand()->getZOrder(), 1);
    EXPECT_TRUE(handsTurn());
}

TEST_F(NowTimeTest, TheCaptionsFadeInOneAfterTheOther) {
    EXPECT_TRUE(spritesShowing(nowTime(), "word_02.png").empty());
    // Just past the end of the first fade: the first caption is fully opaque while the second has
    // hardly begun. Another 1.5 s completes the second.
    driver->wait(1.55);
    std::vector<engine::Sprite*> first = spritesShowing(nowTime(), "word_01.png");
    std::vector<engine::Sprite*> second = spritesShowing(nowTime(), "word_02.png");
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(first[0]->getOpacity(), 255);
    EXPECT_LT(second[0]->getOpacity(), 64);
    EXPECT_EQ(first[0]->getPosition(), Point(568, 304));
    EXPECT_EQ(second[0]->getPosition(), Point(397, 336));
    driver->wait(1.5);
    EXPECT_EQ(second[0]->getOpacity(), 255);
}

struct TimeCase {
    const char* clock;
    const char* keys; // digits, then ok
    bool wins;
};

class NowTimeJudge : public NowTimeTest, public ::testing::WithParamInterface<TimeCase> {};

TEST_P(NowTimeJudge, OkComparesThePlacesWithThePhonesClock) {
    setClock(GetParam().clock);
    // Most cases are decided by the ok. "125" at 12:05 fills the places as 12:50 and loses, and
    // "1" at 10:00 reads as 10:00 and wins. "937" is lost earlier, at its 9, and the taps after
    // that change nothing.
    type(std::string(GetParam().keys) + "k");
    EXPECT_TRUE(nowTime()->getIsFinished());
    driver->wait(1.1);
    if (GetParam().wins) {
        EXPECT_EQ(dialogTexts(nowTime(), "win"), std::vector<std::string>{WinText});
        EXPECT_EQ(timesPlayed(audio(), "now_time_win.mp3"), 1);
        EXPECT_EQ(timesPlayed(audio(), BlastSound), 0);
    } else {
        EXPECT_EQ(dialogTexts(nowTime(), "over"), std::vector<std::string>{LoseText});
        EXPECT_EQ(timesPlayed(audio(), BlastSound), 1);
        EXPECT_TRUE(dialogTexts(nowTime(), "win").empty());
    }
}

// Untyped places count as 0, so a short entry can be right.
INSTANTIATE_TEST_SUITE_P(
    Times, NowTimeJudge,
    ::testing::Values(TimeCase{"09:37:00", "0937", true}, TimeCase{"09:37:00", "937", false},
                      TimeCase{"10:00:00", "1", true}, TimeCase{"00:00:10", "", true},
                      TimeCase{"23:59:30", "2359", true}, TimeCase{"23:59:30", "2358", false},
                      TimeCase{"12:05:00", "125", false}, TimeCase{"12:05:00", "1205", true},
                      TimeCase{"21:40:00", "24", false}),
    [](const auto& info) {
        // Leaves out the colon at index 2, since a test name may not contain one: 09:37:00 with
        // "0937" becomes At0937Typing0937.
        return std::string("At") + info.param.clock[0] + info.param.clock[1] + info.param.clock[3] +
               info.param.clock[4] + "Typing" + info.param.keys;
    });

TEST_F(NowTimeTest, TheTimeIsReadWhenOkIsPressed) {
    setClock("09:59:58");
    type("0959");
    // Carries the clock from 09:59:58 over the full hour, so the entry that was right while it was
    // typed is wrong by the time ok is tapped.
    driver->wait(3);
    type("k");
    driver->wait(1.1);
    EXPECT_EQ(dialogTexts(nowTime(), "over"), std::vector<std::string>{LoseText});
}

struct DigitCase {
    const char* keys;
    bool losesAtOnce;
    // What the places show right after the typing, before any dialog.
    const char* shows;
};

class NowTimeDigits : public NowTimeTest, public ::testing::WithParamInterface<DigitCase> {};

// The cases sit on both sides of each limit. The first place takes 2 but not 3, the second takes 9
// after a 1 but only 4 after a 2, and the third takes 5 but not 6. So "24" is let through here and
// can lose only at ok. "2C15" shows that clearing starts again from the first place.
TEST_P(NowTimeDigits, ADigitNoTimeCanHaveThereBlowsUpAsItIsShown) {
    type(GetParam().keys);
    EXPECT_EQ(shown(), GetParam().shows);
    EXPECT_EQ(nowTime()->getIsFinished(), GetParam().losesAtOnce);
    EXPECT_EQ(timesPlayed(audio(), BlastSound), GetParam().losesAtOnce ? 1 : 0);
    driver->wait(1.1);
    EXPECT_EQ(dialogTexts(nowTime(), "over").size(), GetParam().losesAtOnce ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Places, NowTimeDigits,
                         ::testing::Values(DigitCase{"3", true, "3---"}, DigitCase{"9", true, "9---"},
                                           DigitCase{"2", false, "2---"}, DigitCase{"25", true, "25--"},
                                           DigitCase{"24", false, "24--"}, DigitCase{"19", false, "19--"},
                                           DigitCase{"2C15", false, "15--"}, DigitCase{"236", true, "236-"},
                                           DigitCase{"235", false, "235-"}, DigitCase{"2359", false, "2359"},
                                           DigitCase{"12345", false, "1234"}),
                         [](const auto& info) { return std::string("Typing") + info.param.keys; });

TEST_F(NowTimeTest, AFifthDigitOnlyClicks) {
    type("1234");
    type("5");
    EXPECT_EQ(shown(), "1234");
    EXPECT_EQ(nowTime()->getDigitCount(), 4);
    // The fifth key press still makes its sound although its digit is dropped.
    EXPECT_EQ(timesPlayed(audio(), KeySound), 5);
    EXPECT_FALSE(nowTime()->getIsFinished());
}

TEST_F(NowTimeTest, TheBlastFlashesTheScreenAndStopsTheClock) {
    type("7");
    engine::Node* flash = nowTime()->childWithTag(Level::FlashTag);
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->getZOrder(), 2);
    EXPECT_FALSE(musicPlaying());
    // rfind() with position 0 matches only at the beginning of the name, so any picture of the
    // blast will do.
    auto* blast = findFirst<engine::Sprite>(
        nowTime(), [](engine::Sprite* sprite) { return sprite->frameName().rfind("blow_up_", 0) == 0; });
    ASSERT_NE(blast, nullptr);
    EXPECT_EQ(blast->getPosition(), Point(870, 207));
    EXPECT_EQ(blast->frameName(), "blow_up_02.png");
    // Half a second in, the blast is still running and no dialog is up. After 1.1 s the flash is
    // gone, the animation rests on its last picture and the dialog is there.
    driver->wait(0.5);
    EXPECT_TRUE(dialogTexts(nowTime(), "over").empty());
    driver->wait(0.6);
    EXPECT_EQ(nowTime()->childWithTag(Level::FlashTag), nullptr);
    EXPECT_FALSE(handsTurn());
    EXPECT_EQ(blast->frameName(), "blow_up_01.png");
    EXPECT_EQ(dialogTexts(nowTime(), "over"), std::vector<std::string>{LoseText});
}

TEST_F(NowTimeTest, ATapOnTheClockStopsItForFourSeconds) {
    driver->tap(Clock);
    EXPECT_FALSE(handsTurn());
    EXPECT_FALSE(musicPlaying());
    float stoppedAt = hourHand()->getRotation();
    driver->wait(3.8);
    EXPECT_FLOAT_EQ(hourHand()->getRotation(), stoppedAt);
    driver->wait(0.4);
    EXPECT_TRUE(handsTurn());
    EXPECT_TRUE(musicPlaying());
    // A tap on the stopped clock starts it at once.
    driver->tap(Clock);
    // The first tap stops the clock again and this one starts it, without waiting for the four
    // seconds.
    driver->tap(Clock);
    EXPECT_TRUE(handsTurn());
    EXPECT_FALSE(nowTime()->getIsFinished());
    EXPECT_EQ(timesPlayed(audio(), KeySound), 0);
}

// The clock's four seconds may run out after the level is decided: it stays stopped and silent.
TEST_F(NowTimeTest, TheStoppedClockStaysStoppedOnceTheLevelIsDecided) {
    setClock("08:15:00");
    driver->tap(Clock);
    type("0815k");
    // Goes past the four seconds of the stopped clock, when its restart would be due.
    driver->wait(4.5);
    EXPECT_EQ(dialogTexts(nowTime(), "win"), std::vector<std::string>{WinText});
    EXPECT_FALSE(handsTurn());
    EXPECT_FALSE(musicPlaying());
}

TEST_F(NowTimeTest, TheStoppedClockDoesNotRestartBehindTheBlast) {
    driver->tap(Clock);
    driver->wait(3.5);
    type("8");
    // The clock was stopped 3.5 s before the blast, so this wait passes the four second mark at
    // 4.3 s in all.
    driver->wait(0.8);
    EXPECT_FALSE(handsTurn());
    EXPECT_FALSE(musicPlaying());
}

TEST_F(NowTimeTest, TheSunTurnsIntoTheMoonWithASound) {
    auto* sun = findFirst<engine::ToggleItem>(nowTime());
    driver->tap(Sun);
    EXPECT_EQ(sun->getSelectedIndex(), 1);
    driver->tap(Sun);
    EXPECT_EQ(sun->getSelectedIndex(), 0);
    // One sound for the change to the moon and one for the change back.
    EXPECT_EQ(timesPlayed(audio(), "now_time_sunbianmoon.mp3"), 2);
}

TEST_F(NowTimeTest, OnceDecidedNothingButTheSunsPictureReacts) {
    auto* sun = findFirst<engine::ToggleItem>(nowTime());
    type("4");
    // Taken after the losing digit, so the later comparison counts only clicks made once the level
    // was decided.
    int clicks = timesPlayed(audio(), KeySound);
    type("1Ck");
    driver->tap(Clock);
    driver->tap(Sun);
    EXPECT_EQ(timesPlayed(audio(), KeySound), clicks);
    EXPECT_EQ(timesPlayed(audio(), "now_time_sunbianmoon.mp3"), 0);
    EXPECT_EQ(sun->getSelectedIndex(), 1);
    EXPECT_EQ(shown(), "4---");
    EXPECT_EQ(timesPlayed(audio(), BlastSound), 1);
}
