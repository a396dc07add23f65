/*
 * Plays level 15 with simulated touches and checks both of its endings. Dragging the sun down
 * lifts the moon by the same amount; once the moon is above a set height, the next move on the
 * sun, or the heat check at twelve seconds, brings the night and the win. If the moon is still low
 * at that check, the man collapses and the level is lost. The tests follow this through node
 * positions, sounds played and dialog texts, and time counts from the launch in SetUp.
 */
#include "GameFixture.h"
#include "LevelOutcome.h"
#include "Utils.h"
#include "levels/GameSceneBadWeather.h"

#include <gtest/gtest.h>

using engine::Point;
using Level = GameSceneBadWeather;

namespace {

constexpr const char* HotText = "天气转热了!\n注意防晒哦!";
constexpr const char* CoolText = "清风飘过,君是否感\n到凉快。";
const Point SunStart(445, 494);
const Point MoonStart(970, 260);
// The moon must be above this height, not just at it. From its start at 260 that takes more than
// 135 points of drag, so 140 in steps of 10.
constexpr float MoonUp = 395;

class BadWeatherTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        launch(15);
        ASSERT_NE(weather(), nullptr);
    }

    Level* weather() const { return running<Level>(); }
    engine::Sprite* sun() const { return weather()->getsun(); }
    engine::Sprite* moon() const { return weather()->getMoon(); }
    engine::Sprite* man() const { return weather()->getMan(); }
    engine::Node* tagged(int tag) const { return weather()->getActors()->childWithTag(tag); }
    // Told by the sound of the change, played exactly once; a second play would make this false
    // again.
    bool nightStarted() const { return timesPlayed(audio(), "bad_weather_bian.mp3") == 1; }
    bool dialogShown(const std::string& kind) const { return !dialogTexts(weather(), kind).empty(); }

    // Moves the finger down the sun in steps of `step`, keeping it on the sun, for `total` points.
    void dragSunDown(float total, float step) {
        Point finger = sun()->getPosition();
        driver->press(finger);
        // The number of moves matters as well as the distance. With 150 and 10 there are 15 moves:
        // the fourteenth puts the moon at 400 and the fifteenth brings the night. The finger is
        // left down, so a caller that needs it lifted must release it.
        for (float done = 0; done < total; done += step) {
            finger.y -= step;
            driver->move(finger);
        }
    }
    // Call it soon after nightfall: the win dialog comes about 3.8 s after the night begins, and
    // the wait here ends after 4 s. The checks that follow rule out a loss running alongside the
    // win: no other dialog, no collapse sound and no dying action.
    void expectWonAfterNightFell() {
        ASSERT_TRUE(waitUntil([&] { return dialogShown("win"); }, 4));
        EXPECT_EQ(dialogTexts(weather(), "win"), std::vector<std::string>{CoolText});
        EXPECT_TRUE(dialogTexts(weather(), "over").empty());
        EXPECT_EQ(timesPlayed(audio(), "bad_weather_si.mp3"), 0);
        EXPECT_EQ(man()->actionWithTag(Level::DyingTag), nullptr);
    }
};

} // namespace

TEST_F(BadWeatherTest, TheArtKeepsTheSunSmallAndEachActorOneSize) {
    // One move can lift the moon by at most the sun's height, since the finger must stay on the sun.
    EXPECT_LE(sun()->getContentSize().height, 128);
    EXPECT_GE(sun()->getContentSize().width, 80);
    for (const char* frame : {"background-01.png", "background-02.png", "mountain.png"}) {
        EXPECT_EQ(engine::Sprite::fromFrame(frame)->getContentSize(), engine::Size(1600, 640)) << frame;
    }
    // These frames are compared with the one the man shows at launch, so that changing frames does
    // not change the box he takes up.
    for (const char* frame : {"hero-02.png", "hero-03.png", "hero-04.png", "hero-05.png", "hero-07.png",
                              "hero-08.png", "hero-die-01.png", "hero-die-02.png", "hero-die-03.png"}) {
        EXPECT_EQ(engine::Sprite::fromFrame(frame)->getContentSize(), man()->getContentSize()) << frame;
    }
    EXPECT_EQ(engine::Sprite::fromFrame("word-02.png")->getContentSize(),
              engine::Sprite::fromFrame("word-01.png")->getContentSize());
}

TEST_F(BadWeatherTest, BuildsTheHotDay) {
    EXPECT_EQ(weather()->getMessages(), (std::vector<std::string>{"把太阳干掉;", "把太阳向下划即可。"}));
    EXPECT_EQ(audio().currentMusic(), "ji-jing.mp3");
    EXPECT_FLOAT_EQ(audio().musicVolume(), 0.3f);
    struct Placed {
        engine::Node* node;
        Point at;
        int z;
    };
    for (const Placed& placed :
         {Placed{tagged(Level::NightTag), {670, 320}, 0}, Placed{tagged(Level::DayTag), {670, 320}, 0},
          Placed{sun(), SunStart, 1}, Placed{moon(), MoonStart, 1}, Placed{man(), {472, 129}, 3},
          Placed{tagged(Level::CaptionTag), {591, 218}, 3}}) {
        ASSERT_NE(placed.node, nullptr);
        EXPECT_EQ(placed.node->getPosition(), placed.at);
        EXPECT_EQ(placed.node->getZOrder(), placed.z);
    }
    // The day covers the night; the mountain covers the moon.
    const auto& actors = weather()->getActors()->getChildren();
    // Night and day share z 0, so their order among the children decides which is drawn on top.
    EXPECT_EQ(actors[0], tagged(Level::NightTag));
    EXPECT_EQ(actors[1], tagged(Level::DayTag));
    EXPECT_EQ(static_cast<engine::Sprite*>(actors[4].get())->frameName(), "mountain.png");
    // The caption is still fading in: below 40 of 255 just after launch, full 1.5 s later.
    EXPECT_LT(tagged(Level::CaptionTag)->getOpacity(), 40);
    driver->wait(1.5);
    EXPECT_EQ(tagged(Level::CaptionTag)->getOpacity(), 255);
}

TEST_F(BadWeatherTest, LeftAloneTheManFansHimselfThenCollapsesAtTwelveSeconds) {
    driver->wait(6.5);
    // By 6.5 s the first heat check has passed without deciding anything; the second, at 12 s,
    // ends the level.
    EXPECT_FALSE(weather()->getIsFirstTick());
    EXPECT_TRUE(man()->frameName() == "hero-01.png" || man()->frameName() == "hero-02.png" ||
                man()->frameName() == "hero-03.png");
    ASSERT_TRUE(waitUntil([&] { return man()->actionWithTag(Level::DyingTag) != nullptr; }, 6));
    EXPECT_NEAR(driver->time(), 12, 0.05);
    EXPECT_TRUE(weather()->getIsDecided());
    EXPECT_FALSE(weather()->getIsTouchAvailable());
    // This reaches about 13.05 s: the collapse has come to its last frame, but the dialog is not
    // due until 13.5 s.
    driver->wait(1.05);
    EXPECT_EQ(man()->frameName(), "hero-die-03.png");
    EXPECT_EQ(tagged(Level::CaptionTag)->getOpacity(), 0);
    EXPECT_EQ(timesPlayed(audio(), "bad_weather_si.mp3"), 1);
    EXPECT_FALSE(audio().isMusicPlaying());
    EXPECT_FALSE(dialogShown("over"));
    ASSERT_TRUE(waitUntil([&] { return dialogShown("over"); }, 0.6));
    EXPECT_NEAR(driver->time(), 13.5, 0.05);
    EXPECT_EQ(dialogTexts(weather(), "over"), std::vector<std::string>{HotText});
    // The heat check ran twice and no more.
    driver->wait(6);
    // Six more seconds leave room for a third check at the same spacing, which would show a second
    // dialog.
    EXPECT_EQ(dialogTexts(weather(), "over").size(), 1u);
    EXPECT_FALSE(nightStarted());
}

class IdleDrag : public BadWeatherTest, public ::testing::WithParamInterface<Point> {};

TEST_P(IdleDrag, DraggingTheSunUpOrSidewaysMovesNothing) {
    // The parameter is an offset from the sun's start, and no case leads downwards.
    driver->swipe(SunStart, SunStart + GetParam(), 0.5);
    EXPECT_EQ(sun()->getPosition(), SunStart);
    EXPECT_EQ(moon()->getPosition(), MoonStart);
}

INSTANTIATE_TEST_SUITE_P(Directions, IdleDrag, ::testing::Values(Point(0, 50), Point(55, 0), Point(-55, 10)),
                         [](const auto& info) { return "Step" + std::to_string(info.index); });

TEST_F(BadWeatherTest, DraggingTheSunDownRaisesTheMoonAndBringsTheNight) {
    driver->wait(1);
    Point finger = SunStart;
    driver->press(finger);
    // Fourteen moves of 10 take the moon from 260 to 400, the first step above 395. The night must
    // not start within the loop, not even on the move that crosses the height.
    while (moon()->getPositionY() <= MoonUp) {
        float sunBefore = sun()->getPositionY();
        float moonBefore = moon()->getPositionY();
        finger.y -= 10;
        driver->move(finger);
        ASSERT_FLOAT_EQ(sunBefore - sun()->getPositionY(), 10);
        ASSERT_FLOAT_EQ(moon()->getPositionY() - moonBefore, 10);
        ASSERT_FALSE(nightStarted());
    }
    // 140 points down: the moon is at 400; the next move on the sun brings the night.
    EXPECT_FLOAT_EQ(moon()->getPositionY(), 400);
    EXPECT_FLOAT_EQ(sun()->getPositionY(), 354);
    // The height is tested before the sun is moved, so this move starts the night and leaves the
    // sun at 354.
    finger.y -= 10;
    driver->move(finger);
    EXPECT_FLOAT_EQ(sun()->getPositionY(), 354);
    EXPECT_TRUE(nightStarted());
    EXPECT_TRUE(weather()->getIsDecided());
    EXPECT_FALSE(audio().isMusicPlaying());
    double nightAt = driver->time();
    driver->release(finger);

    driver->wait(1.6);
    // The last 85 points, from 400 to 485, are the moon's own rise; the finger is already up.
    EXPECT_NEAR(moon()->getPositionY(), 485, 0.01);
    EXPECT_EQ(tagged(Level::DayTag)->getOpacity(), 0);
    EXPECT_EQ(tagged(Level::NightTag)->getOpacity(), 255);
    EXPECT_FALSE(weather()->getIsTouchAvailable());
    EXPECT_EQ(static_cast<engine::Sprite*>(weather()->getActors()->getChildren().back().get())->frameName(),
              "word-02.png");
    EXPECT_TRUE(man()->frameName() == "hero-07.png" || man()->frameName() == "hero-08.png");
    expectWonAfterNightFell();
    EXPECT_NEAR(driver->time() - nightAt, 3.8, 0.05);
    // The heat check is gone: nothing happens at twelve seconds.
    driver->wait(8);
    // One second before the drag, about 3.8 s of night and 8 s here make at least 12.8 s, past the
    // time of the check.
    EXPECT_TRUE(dialogTexts(weather(), "over").empty());
}

TEST_F(BadWeatherTest, MovesOffTheSunAreIgnoredEvenInTheMiddleOfADrag) {
    Point finger = SunStart;
    driver->press(finger);
    finger.y -= 40;
    driver->move(finger);
    ASSERT_FLOAT_EQ(sun()->getPositionY(), SunStart.y - 40);
    // Sliding off the sun's side and down: nothing follows.
    finger = Point(SunStart.x + 100, finger.y - 20);
    // The finger is now 100 points to the side of the sun's centre, outside its box, though it was
    // never lifted.
    driver->move(finger);
    finger.y -= 100;
    driver->move(finger);
    EXPECT_FLOAT_EQ(sun()->getPositionY(), SunStart.y - 40);
    EXPECT_FLOAT_EQ(moon()->getPositionY(), MoonStart.y + 40);
}

TEST_F(BadWeatherTest, OnceTheNightHasComeFurtherDragsDoNothing) {
    dragSunDown(150, 10);
    ASSERT_TRUE(nightStarted());
    // Touch is switched back on by hand so that the swipe reaches the level. What stops the drag
    // must then be the decided outcome, not the touch lock.
    weather()->setIsTouchAvailable(true);
    // Lets the moon finish its own rise first; otherwise its position would change during the
    // swipe without any drag.
    driver->wait(1.6);
    Point sunAt = sun()->getPosition();
    Point moonAt = moon()->getPosition();
    driver->swipe(sunAt, sunAt - Point(0, 50), 0.3);
    EXPECT_EQ(sun()->getPosition(), sunAt);
    EXPECT_EQ(moon()->getPosition(), moonAt);
    EXPECT_EQ(timesPlayed(audio(), "bad_weather_bian.mp3"), 1);
    expectWonAfterNightFell();
}

TEST_F(BadWeatherTest, AMoonLeftUpAtTheHeatCheckBringsTheNightThere) {
    // Down 140 in one drag, then the finger lifts before another move.
    dragSunDown(140, 20);
    // Seven moves of 20 leave the moon at 400, high enough, but with no further move to notice it.
    // That is left to the heat check.
    driver->release(sun()->getPosition());
    ASSERT_GT(moon()->getPositionY(), MoonUp);
    ASSERT_FALSE(nightStarted());
    ASSERT_TRUE(waitUntil([&] { return nightStarted(); }, 13));
    EXPECT_NEAR(driver->time(), 12, 0.05);
    EXPECT_TRUE(weather()->getIsDecided());
    expectWonAfterNightFell();
}

TEST_F(BadWeatherTest, OneMoveThatLiftsTheMoonHighStillBringsTheNight) {
    dragSunDown(120, 20);
    // 260 + 120 = 380, still below 395, so the next drag starts with the night not yet due.
    ASSERT_FLOAT_EQ(moon()->getPositionY(), 380);
    driver->release(sun()->getPosition());
    // From the sun's top edge to its bottom edge in one move: the moon goes from 380 past 460.
    float half = sun()->getContentSize().height / 2;
    Point top = sun()->getPosition() + Point(0, half);
    driver->press(top);
    driver->move(top - Point(0, 2 * half));
    // Passing 460 from 380 needs a sun more than 80 points high; with the limit of 128 the moon
    // gets no further than 508.
    ASSERT_GT(moon()->getPositionY(), 460);
    ASSERT_FALSE(nightStarted());
    // However high the moon has gone, it still takes one more move on the sun to start the night.
    driver->move(sun()->getPosition());
    EXPECT_TRUE(nightStarted());
    expectWonAfterNightFell();
}
