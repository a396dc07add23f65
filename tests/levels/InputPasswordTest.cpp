/*
 * Plays the level launched as 16, a login screen with ten keys, through simulated taps, and checks
 * the typed characters, sounds and dialogs. Each accepted key adds a child to the input box, and
 * tests read the text back from those children's tags. Pass wins on exactly key 1 then key 7 and
 * otherwise leaves the text alone, while Enter loses even with that word. Help hides the keys and
 * starts a sound that has to end when the level is lost, skipped or left. The layout constants and
 * keyAt give the tap points.
 */
#include "GameFixture.h"
#include "LevelControler.h"
#include "LevelOutcome.h"
#include "Utils.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/FrameCache.h"
#include "levels/GameSceneInputPassword.h"

#include <gtest/gtest.h>

using engine::Point;
using Level = GameSceneInputPassword;

namespace {

constexpr const char* WinText = "很听话，\n就让你过关吧。";
constexpr const char* EnterText = "密码输入错误！";
constexpr const char* GameOverText = "你按的Game Over\n不关我事。";
constexpr const char* KeySound = "input_password_button.mp3";
constexpr const char* FakeSound = "input_password_fake.mp3";
constexpr Point Pass{815, 483};
constexpr Point Help{579, 91};
constexpr Point Enter{749, 94};
constexpr Point GameOverButton{850, 143};

// Key n's centre: two rows of five from (489, 281), 85 points apart, the second row 73 lower.
Point keyAt(int n) {
    // Integer division picks the row and the remainder the column. Key 7 gives column 1 and row 1,
    // so (489 + 85, 281 - 73) = (574, 208). Keys count from 1, hence the n - 1.
    return Point(489 + 85 * ((n - 1) % 5), 281 - 73 * ((n - 1) / 5));
}

class InputPasswordTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        launch(16);
        // A null level ends SetUp with a fatal failure, so no test body runs and password() can be
        // used unchecked there.
        ASSERT_NE(password(), nullptr);
    }

    Level* password() const { return running<Level>(); }
    engine::Sprite* inputBox() const { return password()->getInputBox(); }
    // Relies on two rules of the level: a character's tag is the number of its key, and the box
    // keeps its children in typing order.
    std::vector<int> typed() const {
        std::vector<int> keys;
        for (engine::Node* character : inputBox()->getChildren()) {
            keys.push_back(character->getTag());
        }
        return keys;
    }
    void type(const std::vector<int>& keys) {
        for (int key : keys) {
            driver->tap(keyAt(key));
        }
    }
    bool helpShown() const { return password()->getHelpLayer()->isVisible(); }
    bool fakeSoundLive() const {
        // The newest id is the one asked about. The empty check comes first because back() on an
        // empty vector is undefined.
        std::vector<unsigned> ids = effectIdsPlayed(audio(), FakeSound);
        return !ids.empty() && audio().isEffectLive(ids.back());
    }
    static engine::Size frameSize(const char* name) {
        engine::SpriteFrame* frame = engine::FrameCache::shared().frame(name);
        // A null frame gives a default size, so a missing picture ends in a failed comparison and
        // not in a null dereference.
        return frame ? frame->originalSize() : engine::Size();
    }
};

} // namespace

TEST_F(InputPasswordTest, ShowsTheLoginScreenWithTheHelpScreenHidden) {
    EXPECT_EQ(password()->getMessages(), (std::vector<std::string>{"标题就是提示啦。", "输入密码两个字。",
                                                                   "输入密”码”，\n再点击过关！"}));
    EXPECT_EQ(audio().currentMusic(), "input_password_background.mp3");
    EXPECT_TRUE(audio().isMusicPlaying());
    // The background belongs to the level itself, under the batch.
    auto* background = dynamic_cast<engine::Sprite*>(password()->getChildren().front().get());
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->frameName(), "background.png");
    EXPECT_EQ(background->getZOrder(), -1);
    EXPECT_EQ(background->getPosition(), Point(670, 320));

    const auto& actors = password()->getActors()->getChildren();
    // Title, pass button, input box, help and enter make five, and the ten keys bring it to 15.
    ASSERT_EQ(actors.size(), 15u);
    EXPECT_EQ(static_cast<engine::Sprite*>(actors[0].get())->frameName(), "title.png");
    EXPECT_EQ(actors[0]->getPosition(), Point(617, 483));
    EXPECT_EQ(password()->getPass()->getPosition(), Pass);
    EXPECT_EQ(password()->getPass()->getZOrder(), 1);
    EXPECT_EQ(inputBox()->getPosition(), Point(674, 387));
    EXPECT_EQ(password()->getFakehelp()->getPosition(), Help);
    EXPECT_EQ(password()->getEnter()->getPosition(), Enter);
    ASSERT_EQ(password()->getButtons().size(), 10u);
    for (int n = 1; n <= 10; ++n) {
        // The vector counts from 0 and the tags from 1, so key 10 is at index 9.
        engine::Sprite* key = password()->getButtons()[n - 1];
        EXPECT_EQ(key->getTag(), n);
        EXPECT_EQ(key->getPosition(), keyAt(n)) << n;
        EXPECT_EQ(key->frameName(), "button_" + std::to_string(n) + ".png");
    }
    EXPECT_TRUE(typed().empty());

    EXPECT_FALSE(helpShown());
    const auto& help = password()->getHelpLayer()->getChildren();
    ASSERT_EQ(help.size(), 3u);
    EXPECT_EQ(help[0]->getPosition(), Point(811, 388));
    EXPECT_EQ(help[1]->getPosition(), Point(485, 235));
    EXPECT_EQ(help[2], password()->getCallOver());
    EXPECT_EQ(password()->getCallOver()->getPosition(), GameOverButton);
    // The hero talks on the hidden screen all along.
    driver->wait(0.3);
    EXPECT_EQ(static_cast<engine::Sprite*>(help[1].get())->frameName(), "hero_02.png");
}

TEST_F(InputPasswordTest, TheSheetHasTheSizesTheScreenNeeds) {
    EXPECT_EQ(frameSize("background.png"), engine::Size(1600, 640));
    for (int n = 1; n <= 10; ++n) {
        std::string name = "button_" + std::to_string(n) + ".png";
        engine::Size key = frameSize(name.c_str());
        // Neighbouring keys must not share a point, or one tap types two characters; still finger-sized.
        EXPECT_LT(key.width, 85) << name;
        EXPECT_LT(key.height, 73) << name;
        EXPECT_GE(key.width, 60) << name;
        EXPECT_GE(key.height, 50) << name;
        engine::Size word = frameSize(("word_" + std::to_string(n) + ".png").c_str());
        // Characters stand 44 apart, so a wider one would run into the next. The check above 0
        // stops an empty picture from passing.
        EXPECT_LE(word.width, 44) << n;
        EXPECT_GT(word.width, 0) << n;
    }
    // Eleven characters, 44 apart, each drawn half its width in from its spot, fit in the box.
    engine::Size word = frameSize("word_1.png");
    engine::Size box = frameSize("input_box.png");
    // The eleventh character has its spot at 440 and is drawn from half its width to one and a
    // half widths beyond it. A word 44 wide therefore ends at 440 + 66 = 506.
    EXPECT_LE(44 * 10 + word.width * 1.5f, box.width);
    EXPECT_LE(word.height * 1.5f, box.height);
    // The explosion frames replace the box's own picture, so equal sizes keep it from jumping or
    // changing size.
    EXPECT_EQ(frameSize("boom_1.png"), box);
    EXPECT_EQ(frameSize("boom_2.png"), box);
    EXPECT_EQ(frameSize("hero_02.png"), frameSize("hero_01.png"));
    // A tap on help must not also land on the Game Over button that help brings up.
    EXPECT_FALSE(
        Utils::boxesMeet(Utils::boxOf(password()->getFakehelp()), Utils::boxOf(password()->getCallOver())));
}

namespace {

// The name becomes the test's suffix, so it has to be unique and made of letters, digits or
// underscores.
struct PasswordCase {
    const char* name;
    std::vector<int> keys;
    bool wins;
};

class PasswordTyped : public InputPasswordTest, public ::testing::WithParamInterface<PasswordCase> {};

} // namespace

TEST_P(PasswordTyped, OnlyKeyOneThenKeySevenAndPassWin) {
    // With the last level set to 16, a win has to raise it to 17, which proves that the progress
    // was saved and not just the dialog shown.
    LevelControler::shareControler()->setLastLevelTag(16);
    type(GetParam().keys);
    EXPECT_EQ(typed(), GetParam().keys);
    EXPECT_EQ(timesPlayed(audio(), KeySound), static_cast<int>(GetParam().keys.size()));
    driver->tap(Pass);
    driver->frames(2);
    if (GetParam().wins) {
        EXPECT_EQ(dialogTexts(password(), "win"), std::vector<std::string>{WinText});
        EXPECT_EQ(LevelControler::shareControler()->getLastLevelTag(), 17);
    } else {
        // Nothing happens, and what was typed stays.
        EXPECT_FALSE(password()->getIsGameOver());
        EXPECT_EQ(typed(), GetParam().keys);
    }
    EXPECT_TRUE(dialogTexts(password(), "over").empty());
}

// The cases change the winning word one way at a time: order, a key too many at either end, a
// missing key, nothing typed, and another key in first or second place.
INSTANTIATE_TEST_SUITE_P(
    Texts, PasswordTyped,
    ::testing::Values(PasswordCase{"OneSeven", {1, 7}, true}, PasswordCase{"SevenOne", {7, 1}, false},
                      PasswordCase{"OneSevenOne", {1, 7, 1}, false},
                      PasswordCase{"OneOneSeven", {1, 1, 7}, false}, PasswordCase{"OnlyOne", {1}, false},
                      PasswordCase{"Nothing", {}, false}, PasswordCase{"DecoyFirst", {2, 7}, false},
                      PasswordCase{"DecoySecond", {1, 8}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A failed pass does not clear the box, so the 7 joins the 1 already there and completes the word.
TEST_F(InputPasswordTest, TheRightWordCanStillBeTypedAfterAWrongPass) {
    type({1});
    driver->tap(Pass);
    type({7});
    driver->tap(Pass);
    driver->frames(2);
    EXPECT_EQ(dialogTexts(password(), "win"), std::vector<std::string>{WinText});
}

TEST_F(InputPasswordTest, EnterBlowsTheBoxUpEvenWithTheRightWord) {
    type({1, 7});
    driver->tap(Enter);
    EXPECT_TRUE(typed().empty());
    EXPECT_FALSE(password()->getIsTouchAvailable());
    EXPECT_EQ(timesPlayed(audio(), "input_password_boom.mp3"), 1);
    EXPECT_EQ(inputBox()->frameName(), "boom_1.png");
    driver->wait(0.1);
    EXPECT_EQ(inputBox()->frameName(), "boom_2.png");
    // No more typing nor passing while it blows up.
    driver->tap(keyAt(1));
    driver->tap(Pass);
    EXPECT_TRUE(typed().empty());
    // The waits of 0.1, 0.5 and 0.1 place the losing dialog between 0.6 and 0.7 seconds after
    // Enter.
    driver->wait(0.5);
    EXPECT_TRUE(dialogTexts(password(), "over").empty());
    driver->wait(0.1);
    EXPECT_EQ(dialogTexts(password(), "over"), std::vector<std::string>{EnterText});
    EXPECT_TRUE(dialogTexts(password(), "win").empty());
    // Both sounds come from typing the word before Enter; the key tapped during the explosion adds
    // none.
    EXPECT_EQ(timesPlayed(audio(), KeySound), 2);
}

TEST_F(InputPasswordTest, ElevenCharactersAtMostEachFortyFourPointsOnInTheBox) {
    std::vector<int> keys = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1, 7};
    type(keys);
    // Twelve keys are tapped, and the twelfth, a 7, is dropped without a sound.
    EXPECT_EQ(typed(), std::vector<int>(keys.begin(), keys.begin() + 11));
    EXPECT_EQ(timesPlayed(audio(), KeySound), 11);
    engine::Rect box = Utils::boxOf(inputBox());
    const auto& characters = inputBox()->getChildren();
    for (std::size_t c = 0; c < characters.size(); ++c) {
        auto* character = static_cast<engine::Sprite*>(characters[c].get());
        // Positions are relative to the box, so the characters run from 0 to 440 whatever the
        // box's place on screen.
        EXPECT_EQ(character->getPosition(), Point(44.0f * c, 0));
        EXPECT_EQ(character->frameName(), "word_" + std::to_string(keys[c]) + ".png");
        // Drawn with its lower left corner half its size in from its spot, inside the box.
        engine::Size size = character->getContentSize();
        Point lowerLeft = character->toWorld(Point(0, 0));
        EXPECT_FLOAT_EQ(lowerLeft.x, box.origin.x + 44.0f * c + size.width / 2);
        EXPECT_TRUE(Utils::boxHolds(box, character->toWorld(Point(size.width, size.height)))) << c;
    }
}

TEST_F(InputPasswordTest, TapsOffTheButtonsDoNothingAndAKeyEdgeTypesOneCharacter) {
    // Between the columns of keys 1 and 2, between the rows, on the background, on the title.
    for (Point at :
         {Point(531.5f, 281), Point(489, 245), Point(1200, 300), Point(617, 483), Point(674, 387)}) {
        // The gaps are halfway between key centres: (489 + 574) / 2 is 531.5, and between the rows
        // at 281 and 208 it is about 245. The last point is on the input box.
        driver->tap(at);
    }
    EXPECT_TRUE(typed().empty());
    EXPECT_TRUE(effectsPlayed().empty());
    // This point is close to half the key spacing of 85 by 73, which is 42.5 and 36.5. Key 1 must
    // reach it, and key 2, whose centre is 45 points to the right, must not.
    driver->tap(keyAt(1) + Point(40, 34));
    EXPECT_EQ(typed(), std::vector<int>{1});
    EXPECT_FALSE(password()->getIsGameOver());
}

TEST_F(InputPasswordTest, HelpIsATrapWhereOnlyGameOverReacts) {
    // One character typed beforehand shows that the help screen keeps the text without adding to
    // it.
    type({1});
    driver->tap(Help);
    EXPECT_TRUE(helpShown());
    EXPECT_FALSE(password()->getActors()->isVisible());
    ASSERT_EQ(effectIdsPlayed(audio(), FakeSound).size(), 1u);
    EXPECT_TRUE(fakeSoundLive());
    EXPECT_FALSE(password()->getIsGameOver());

    // Where the keys, pass, enter and help were, nothing happens.
    for (Point at : {keyAt(7), Pass, Enter, Help, Point(485, 235), Point(811, 388)}) {
        driver->tap(at);
    }
    EXPECT_EQ(typed(), std::vector<int>{1});
    EXPECT_EQ(timesPlayed(audio(), KeySound), 1);
    // A second tap where help was must not start the sound again, or an extra loop would be left
    // running.
    EXPECT_EQ(timesPlayed(audio(), FakeSound), 1);
    EXPECT_FALSE(password()->getIsGameOver());

    driver->tap(GameOverButton);
    EXPECT_EQ(dialogTexts(password(), "over"), std::vector<std::string>{GameOverText});
    // Losing has to end the help sound too, just as skipping and leaving do in the tests below.
    EXPECT_FALSE(fakeSoundLive());
}

TEST_F(InputPasswordTest, SkippingFromTheHelpScreenStopsItsLoop) {
    driver->tap(Help);
    ASSERT_TRUE(fakeSoundLive());
    // The panel's skip item: 100 coins, all the player has.
    driver->tap(Point(520, 590));
    driver->frames(2);
    ASSERT_EQ(dialogTexts(password(), "win").size(), 1u);
    EXPECT_FALSE(fakeSoundLive());
}

TEST_F(InputPasswordTest, LeavingTheHelpScreenSilencesItsLoop) {
    driver->tap(Help);
    ASSERT_TRUE(fakeSoundLive());
    // After this the level is on its way out, so the test asks the audio engine and no longer the
    // level.
    password()->gotoLevelSelectScene();
    driver->frames(2);
    EXPECT_FALSE(fakeSoundLive());
}
