/*
 * Exercises what levels have in common, mostly on a TestLevel: winning and losing, coins, hints
 * and skips, the pause menu, touch gating, music and messages to the host. A test usually starts
 * the game with launch(), puts a level on screen with enter() and acts through taps, keys or
 * direct calls. It then reads the counters of the level, the children of its panel and the shared
 * GameConfig and LevelControler. Those two carry coins and progress from one level to the next, so
 * tests that loop over balances set the values they depend on.
 */
#include "GameConfig.h"
#include "GameFixture.h"
#include "LevelControler.h"
#include "ModalLayer4GameOver.h"
#include "ModalLayer4GameWin.h"
#include "ModalLayer4Menu.h"
#include "PanelLayer.h"
#include "TestLevel.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

using engine::Director;
using engine::Point;

namespace {

class LevelFrameworkTest : public GameFixture {
protected:
    // The scene owns the level, so the returned pointer holds until another scene replaces it. The
    // frame lets the switch happen before a test touches anything.
    TestLevel* enter(int tag) {
        engine::Scene* scene = engine::Scene::create();
        TestLevel* created = TestLevel::create(tag);
        scene->addChild(created);
        Director::get()->switchTo(scene);
        driver->frames(1);
        return created;
    }
    // Counts direct children of the scene by their class; a kind other than "win" or "over" gives
    // zero.
    int dialogs(GameScene* scene, const char* kind) {
        int count = 0;
        for (engine::Node* child : scene->getChildren()) {
            bool win = dynamic_cast<ModalLayer4GameWin*>(child) != nullptr;
            bool over = dynamic_cast<ModalLayer4GameOver*>(child) != nullptr;
            count += (std::string(kind) == "win" && win) || (std::string(kind) == "over" && over);
        }
        return count;
    }
    engine::Label* coinLabel(GameScene* scene) { return scene->getPanelLayer()->getScore(); }
    // The text of the panel's message, empty when none shows.
    std::string panelMessage(GameScene* scene) {
        engine::Node* holder = scene->getPanelLayer()->getMessageNode();
        for (engine::Node* child : holder->getChildren()) {
            if (auto* label = dynamic_cast<engine::Label*>(child)) {
                return label->getString();
            }
        }
        return "";
    }
    // Design positions of the panel and dialog items.
    Point hint() const { return {315, 590}; }
    Point skip() const { return {520, 590}; }
    Point pauseButton() const { return {1340 - 70, 640 - 50}; }
    // Half of the 1340 x 640 design size; dialog items are given as offsets from it, such as (95,
    // -70) for replay.
    Point m() const { return {670, 320}; }
};

} // namespace

TEST_F(LevelFrameworkTest, WinningTheHighestOpenLevelOpensTheNextAndPaysTen) {
    launch();
    TestLevel* test = enter(1);
    test->gameWin(nullptr, "won!");
    // Tag 1 was the highest open level, so the win moves it to 2 and adds 10 to the starting 100.
    EXPECT_EQ(LevelControler::shareControler()->getLastLevelTag(), 2);
    EXPECT_EQ(GameConfig::shareConfig()->getScore(), 110);
    EXPECT_EQ(test->getPGameWin()->getMessageLabel()->getString(), "won!");
    // A second win shows nothing more and pays nothing.
    test->gameWin(nullptr, "again");
    EXPECT_EQ(dialogs(test, "win"), 1);
    EXPECT_EQ(GameConfig::shareConfig()->getScore(), 110);
    // Replaying an earlier level opens nothing and pays nothing.
    TestLevel* replay = enter(1);
    // A new level object carries no win of its own; it is the stored progress, already at 2, that
    // holds back the payment.
    replay->gameWin(nullptr, "won!");
    EXPECT_EQ(LevelControler::shareControler()->getLastLevelTag(), 2);
    EXPECT_EQ(GameConfig::shareConfig()->getScore(), 110);
}

TEST_F(LevelFrameworkTest, TheTemplateLevelIsWonByATapAndOpensNothing) {
    launch(0);
    ASSERT_NE(level(), nullptr);
    EXPECT_EQ(level()->getLevelTag(), 0);
    driver->tap({600, 300});
    ASSERT_NE(level()->getPGameWin(), nullptr);
    EXPECT_EQ(level()->getPGameWin()->getMessageLabel()->getString(), "恭喜过关，好像很厉害的样子!");
    EXPECT_EQ(LevelControler::shareControler()->getLastLevelTag(), 1);
    EXPECT_EQ(GameConfig::shareConfig()->getScore(), 100);
}

TEST_F(LevelFrameworkTest, OverAfterWinIsIgnoredButWinAfterOverShowsOnTop) {
    launch();
    TestLevel* won = enter(1);
    won->gameWin(nullptr, "w");
    // The order matters: after a win the loss is dropped, whereas below a loss does not keep a
    // later win from showing, and both dialogs then exist.
    won->gameOver(nullptr, "o");
    EXPECT_EQ(dialogs(won, "over"), 0);
    TestLevel* lost = enter(2);
    lost->gameOver(nullptr, "o");
    lost->gameWin(nullptr, "w");
    EXPECT_EQ(dialogs(lost, "over"), 1);
    EXPECT_EQ(dialogs(lost, "win"), 1);
    EXPECT_TRUE(lost->getIsGameOver());
}

TEST_F(LevelFrameworkTest, TwoCoinChangesInOneFrameFlyAsOnePlusTwelveThenRefreshTheLabel) {
    launch();
    TestLevel* test = enter(1);
    GameConfig::shareConfig()->addScore(10);
    GameConfig::shareConfig()->addScore(2);
    EXPECT_EQ(coinLabel(test)->getString(), "100");
    // The first frame collects both changes into one, 10 + 2 = 12, and resets the pending amount;
    // the label keeps the old 100 until the flight is over, between 1.0 and 1.4 s later.
    driver->frames(1);
    EXPECT_EQ(GameConfig::shareConfig()->getScoreChange(), 0);
    driver->wait(1.0);
    EXPECT_EQ(coinLabel(test)->getString(), "100");
    driver->wait(0.4);
    EXPECT_EQ(coinLabel(test)->getString(), "112");
}

TEST_F(LevelFrameworkTest, BackAndMenuKeysOpenAndCloseThePauseMenu) {
    launch();
    TestLevel* test = enter(1);
    driver->backKey();
    EXPECT_TRUE(test->getMenuIsShow());
    EXPECT_TRUE(Director::get()->isPaused());
    EXPECT_TRUE(GameConfig::shareConfig()->getIsPause());
    // The menu key can open the menu but does not close it; the back key does both.
    driver->menuKey();
    EXPECT_TRUE(test->getMenuIsShow());
    driver->backKey();
    EXPECT_FALSE(test->getMenuIsShow());
    EXPECT_FALSE(Director::get()->isPaused());
    driver->menuKey();
    EXPECT_TRUE(test->getMenuIsShow());
    driver->backKey();
    // The menu was closed just before, so its staying shut now shows that a lost level answers
    // neither key.
    test->gameOver(nullptr, "lost");
    driver->backKey();
    driver->menuKey();
    EXPECT_FALSE(test->getMenuIsShow());
}

TEST_F(LevelFrameworkTest, TouchesAreRefusedWhilePausedAndDialogsSwallowThem) {
    launch();
    TestLevel* test = enter(1);
    driver->tap({600, 300});
    EXPECT_EQ(test->taps, 1);
    driver->tap(pauseButton());
    EXPECT_TRUE(test->getMenuIsShow());
    EXPECT_EQ(test->taps, 1);
    driver->tap({600, 300});
    EXPECT_EQ(test->taps, 1);
    // The resume button at the bottom left closes the menu.
    driver->tap({70, 50});
    EXPECT_FALSE(test->getMenuIsShow());
    test->gameOver(nullptr, "lost");
    driver->tap({1000, 150});
    driver->tap(hint());
    EXPECT_EQ(test->taps, 1);
    // A balance still at 100 shows that the hint button under the dialog was not pressed.
    EXPECT_EQ(GameConfig::shareConfig()->getScore(), 100);
}

// A touch that began while allowed reaches no handler of the level once touch is switched off or the game
// pauses: moves, ends and cancels are refused alike.
TEST_F(LevelFrameworkTest, EveryTouchHandlerOfALevelHonoursTheTouchGate) {
    struct Case {
        const char* name;
        // Closes the gate in one of two ways, and the function after it undoes exactly that.
        std::function<void(TestLevel*)> shut;
        std::function<void(TestLevel*)> open;
    };
    const Case cases[] = {
        {"touch switched off", [](TestLevel* t) { t->setIsTouchAvailable(false); },
         [](TestLevel* t) { t->setIsTouchAvailable(true); }},
        {"game paused", [](TestLevel* t) { t->pause(); }, [](TestLevel* t) { t->resume(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        launch();
        TestLevel* test = enter(1);
        // One touch begins while the gate is open and is cut off halfway: its first move counts,
        // its second move and its release do not. A second touch begins and is cancelled behind
        // the closed gate.
        driver->press({600, 300});
        driver->move({610, 300});
        EXPECT_EQ(test->moves, 1);
        c.shut(test);
        driver->move({620, 300});
        driver->release({620, 300});
        driver->press({600, 300});
        driver->cancel({600, 300});
        EXPECT_EQ(test->moves, 1);
        EXPECT_EQ(test->taps, 0);
        EXPECT_EQ(test->cancels, 0);
        c.open(test);
        // The counts go up again after reopening, which shows that the zeros above came from the
        // gate.
        driver->press({600, 300});
        driver->cancel({600, 300});
        driver->tap({600, 300});
        EXPECT_EQ(test->cancels, 1);
        EXPECT_EQ(test->taps, 1);
        stop();
    }
}

TEST_F(LevelFrameworkTest, ALevelTakesTouchesOnlyWhileItRuns) {
    launch();
    TestLevel* test = enter(1);
    // Keeps the level alive after its scene is replaced, so that its tap counter can still be read
    // and the missing tap is not due to its destruction.
    engine::RefPtr<TestLevel> kept(test);
    driver->tap({600, 300});
    EXPECT_EQ(test->taps, 1);
    Director::get()->switchTo(engine::Scene::create());
    driver->frames(1);
    driver->tap({600, 300});
    EXPECT_EQ(test->taps, 1);
}

TEST_F(LevelFrameworkTest, AnActorOfAMissingFrameIsAnEmptySpriteInThePlaceAsked) {
    launch();
    TestLevel* test = enter(1);
    engine::Sprite* actor = test->addActor("no-such-frame.png", {100, 200}, 3);
    ASSERT_NE(actor, nullptr);
    EXPECT_EQ(actor->getPosition(), Point(100, 200));
    EXPECT_EQ(actor->getZOrder(), 3);
    EXPECT_EQ(actor->getContentSize(), engine::Size(0, 0));
    EXPECT_EQ(actor->getParent(), test);
    driver->frames(2);
}

TEST_F(LevelFrameworkTest, LevelMusicLoopsAtItsQuietVolume) {
    launch();
    TestLevel* test = enter(1);
    test->startMusic("ji-jing.mp3");
    EXPECT_EQ(Director::get()->audio().musicVolume(), 0.3f);
    const auto& calls = audio().calls();
    // Searches backwards for the latest start of music, so calls recorded before this level do not
    // matter.
    auto play = std::find_if(calls.rbegin(), calls.rend(), [](const engine::AudioEvent& call) {
        return call.channel == engine::AudioEvent::Channel::Music && call.op == engine::AudioEvent::Op::Play;
    });
    ASSERT_NE(play, calls.rend());
    EXPECT_EQ(play->file, "ji-jing.mp3");
    EXPECT_TRUE(play->loop);
}

TEST_F(LevelFrameworkTest, DialogItemsActivateOnReleaseAndOnCancel) {
    launch();
    TestLevel* test = enter(1);
    test->gameOver(nullptr, "lost");
    // Begins outside every item, ends on replay: nothing happens.
    driver->press({100, 600});
    driver->release(m() + Point(95, -70));
    driver->frames(1);
    EXPECT_EQ(level(), test);
    // A cancelled touch that began on replay activates it.
    driver->press(m() + Point(95, -70));
    driver->cancel(m() + Point(95, -70));
    driver->frames(1);
    EXPECT_NE(level(), test);
}

TEST_F(LevelFrameworkTest, HintsCostTwentyAndAreGivenOnceInOrder) {
    launch();
    TestLevel* test = enter(1);
    driver->tap(hint());
    // TestLevel brings two hints: the first press takes the balance from 100 to 80 and leaves one
    // hint, the second takes it to 60 and leaves none.
    EXPECT_EQ(GameConfig::shareConfig()->getScore(), 80);
    EXPECT_EQ(test->getMessages().size(), 1u);
    // A press during the message costs nothing and changes nothing.
    driver->tap(hint());
    EXPECT_EQ(GameConfig::shareConfig()->getScore(), 80);
    EXPECT_EQ(test->getMessages().size(), 1u);
    // A message stays for about 5 s; after 5.1 the bubble is free and the next hint can be bought.
    driver->wait(5.1);
    driver->tap(hint());
    EXPECT_EQ(GameConfig::shareConfig()->getScore(), 60);
    EXPECT_TRUE(test->getMessages().empty());
    driver->wait(5.1);
    // With no hints left the press is free but still answered with a message.
    driver->tap(hint());
    EXPECT_EQ(GameConfig::shareConfig()->getScore(), 60);
    EXPECT_TRUE(test->getPanelLayer()->isShowingMessage());
}

// A hint needs twenty coins and a skip a hundred; short of that the panel says why and charges nothing.
TEST_F(LevelFrameworkTest, HintAndSkipChargeOrSayWhyNot) {
    const std::string tooFew = "金币不够啦!\n过关可以赚金币哦。";
    const struct {
        bool skipping;
        int balance;
        int after;
        bool won;
        const char* message; // nullptr: none is shown
    } cases[] = {{false, 20, 0, false, "hint one"},
                 {false, 19, 19, false, tooFew.c_str()},
                 {true, 100, 10, true, nullptr},
                 {true, 99, 99, false, tooFew.c_str()},
                 {true, 250, 160, true, nullptr}};
    for (const auto& c : cases) {
        launch();
        GameConfig::shareConfig()->setScore(c.balance);
        // An earlier round's skip may have opened level 2, and a win on level 1 would then pay
        // nothing. With the highest level back at 1 a skip costs 100 and earns 10: 250 - 100 + 10
        // = 160.
        LevelControler::shareControler()->setLastLevelTag(1);
        TestLevel* test = enter(1);
        driver->tap(c.skipping ? skip() : hint());
        std::string context = (c.skipping ? "skip with " : "hint with ") + std::to_string(c.balance);
        EXPECT_EQ(GameConfig::shareConfig()->getScore(), c.after) << context;
        EXPECT_EQ(test->getPGameWin() != nullptr, c.won) << context;
        EXPECT_EQ(panelMessage(test), c.message ? c.message : "") << context;
        // A refused hint is not used up.
        EXPECT_EQ(test->getMessages().size(), !c.skipping && c.after == 0 ? 1u : 2u) << context;
        if (c.won) {
            EXPECT_EQ(test->getPGameWin()->getMessageLabel()->getString(), "鄙视花金币\n过关的人……");
            EXPECT_TRUE(GameConfig::shareConfig()->getIsPass());
        }
        stop();
    }
}

// A refusal is never lost under another message: it takes the place of what the level says, and waits
// for a hint the player paid for to run its course.
TEST_F(LevelFrameworkTest, ARefusalForTooFewCoinsIsAlwaysSeen) {
    const std::string tooFew = "金币不够啦!\n过关可以赚金币哦。";
    const struct {
        const char* name;
        int balance;
        const char* levelSays; // shown by the level before the press, or nullptr
        bool buyHintFirst;
        bool skipping;
        std::string rightAfter; // pressed 1.5 s after the first message came up
        std::string later;      // 5.5 s after it, when the first one has gone
    } cases[] = {
        {"skip over the level's greeting", 50, "greeting", false, true, tooFew, tooFew},
        {"hint over the level's greeting", 10, "greeting", false, false, tooFew, tooFew},
        {"skip after a bought hint", 20, nullptr, true, true, "hint one", tooFew},
        {"hint after a bought hint, too poor for the next", 20, nullptr, true, false, "hint one", tooFew},
    };
    for (const auto& c : cases) {
        launch();
        GameConfig::shareConfig()->setScore(c.balance);
        TestLevel* test = enter(1);
        if (c.levelSays) {
            test->getPanelLayer()->showMessage(c.levelSays);
        }
        // With a balance of 20 the bought hint leaves 0 coins, so the press that follows is
        // refused.
        if (c.buyHintFirst) {
            driver->tap(hint());
        }
        driver->wait(1.5);
        driver->tap(c.skipping ? skip() : hint());
        EXPECT_EQ(panelMessage(test), c.rightAfter) << c.name;
        // Leads to 5.5 s after the first message: a refusal that replaced it came up at 1.5 s and
        // is still showing, and one that waited has just followed when the first left after about
        // 5 s.
        driver->wait(4);
        EXPECT_EQ(panelMessage(test), c.later) << c.name;
        // At 10.6 s both kinds have run out, so a refusal queued a second time would show here.
        driver->wait(5.1);
        EXPECT_EQ(panelMessage(test), "") << c.name << ": said once";
        EXPECT_EQ(test->getPGameWin(), nullptr) << c.name;
        stop();
    }
}

TEST_F(LevelFrameworkTest, PressingAgainDuringARefusalSaysItOnce) {
    launch();
    GameConfig::shareConfig()->setScore(5);
    TestLevel* test = enter(1);
    driver->tap(skip());
    driver->wait(2);
    driver->tap(skip());
    driver->tap(hint());
    // Reaches 5.1 s after the first refusal: if the two later presses had restarted it, it would
    // still be showing.
    driver->wait(3.1);
    EXPECT_EQ(panelMessage(test), "");
    driver->wait(5);
    EXPECT_EQ(panelMessage(test), "");
}

TEST_F(LevelFrameworkTest, AMessageWaitingForTheBubbleShowsAfterItAndNotOnceTheLevelHasEnded) {
    launch();
    TestLevel* test = enter(1);
    driver->tap(hint());
    // The bubble is taken by the bought hint, so the greeting waits and follows when the hint goes
    // after about 5 s.
    test->getPanelLayer()->showMessageWhenFree("greeting");
    EXPECT_EQ(panelMessage(test), "hint one");
    driver->wait(5.1);
    EXPECT_EQ(panelMessage(test), "greeting");
    driver->wait(5.1);
    EXPECT_EQ(panelMessage(test), "");

    driver->tap(hint());
    test->getPanelLayer()->showMessageWhenFree("greeting");
    // The win comes while the greeting is still waiting, and the greeting must be dropped rather
    // than appear once the hint has gone.
    test->gameWin(nullptr, "won");
    driver->wait(5.1);
    EXPECT_EQ(panelMessage(test), "");
}

// The balance keeps its place; a coin sits just left of its first digit however long the number is.
TEST_F(LevelFrameworkTest, ACoinSitsBesideTheBalance) {
    // One, three and five digits: the label is centred at x = 135, so its left edge moves outwards
    // as the number grows and the coin has to follow.
    for (int balance : {0, 100, 99999}) {
        launch();
        GameConfig::shareConfig()->setScore(balance);
        TestLevel* test = enter(1);
        engine::Label* label = coinLabel(test);
        engine::Sprite* coin = test->getPanelLayer()->getCoin();
        ASSERT_NE(coin, nullptr);
        EXPECT_EQ(coin->frameName(), "coin.png");
        EXPECT_EQ(label->getPosition(), Point(135, 590)) << balance;
        float labelLeft = label->getPosition().x - label->getContentSize().width / 2;
        float coinRight = coin->getPosition().x + coin->getContentSize().width / 2;
        EXPECT_LT(coinRight, labelLeft) << balance;
        // The gap between coin and digits must be above 0 and below 12 points: with the label's
        // left edge at 115, the coin ends between 103 and 115.
        EXPECT_GT(coinRight, labelLeft - 12) << balance;
        EXPECT_FLOAT_EQ(coin->getPosition().y, 590) << balance;
        EXPECT_GT(coin->getPosition().x - coin->getContentSize().width / 2, 0) << balance;
        stop();
    }
}

TEST_F(LevelFrameworkTest, WalkthroughAsksTheHostForThisLevel) {
    launch();
    enter(12);
    // Counted after enter(), because building a level sends a message of its own.
    std::size_t before = host->messages().size();
    driver->tap({65, 65});
    ASSERT_EQ(host->messages().size(), before + 1);
    EXPECT_EQ(host->messages().back(), "{\"group\":\"gameRaiders\", \"func\":\"12\", \"attr\":{}}");
}

TEST_F(LevelFrameworkTest, EveryLevelAsksForTheOfferWallWhenBuilt) {
    launch();
    // Counted before enter(), so the one message added is the one the building sends.
    std::size_t before = host->messages().size();
    enter(3);
    ASSERT_EQ(host->messages().size(), before + 1);
    EXPECT_EQ(host->messages().back(), "{\"group\":\"ad\", \"func\":\"checkAdWallScore\", \"attr\":{}}");
}

TEST_F(LevelFrameworkTest, ANewMessageIsDroppedWhileOneIsShown) {
    launch();
    TestLevel* test = enter(1);
    test->getPanelLayer()->showMessage("first");
    test->getPanelLayer()->showMessage("second");
    engine::Node* holder = test->getPanelLayer()->getMessageNode();
    // Two children are the bubble and its label, with the label added last; a second message would
    // have added more.
    ASSERT_EQ(holder->getChildrenCount(), 2u);
    auto* label = dynamic_cast<engine::Label*>(holder->getChildren().back().get());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "first");
    driver->wait(5.1);
    EXPECT_EQ(holder->getChildrenCount(), 0u);
}

TEST_F(LevelFrameworkTest, PauseMenuSoundSwitchMutesAndItsClickIsHeardOnlyWhenTurningOn) {
    launch();
    TestLevel* test = enter(1);
    test->showMenu();
    driver->frames(1);
    // Forgets what opening the menu played, so the lists below hold just the switch's own sounds.
    audio().clearCalls();
    Point sound = m() + Point(200, 0);
    driver->tap(sound);
    EXPECT_TRUE(GameConfig::shareConfig()->getIsMute4Effect());
    EXPECT_TRUE(GameConfig::shareConfig()->getIsMute4BackgroundMusic());
    // The click is silent here since the same tap mutes the effects; on the way back the sound is
    // on before the click plays.
    EXPECT_TRUE(effectsPlayed().empty());
    driver->tap(sound);
    EXPECT_FALSE(GameConfig::shareConfig()->getIsMute4Effect());
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"common_click.mp3"});
}

TEST_F(LevelFrameworkTest, LeavingAPausedLevelLeavesTheNextSceneUnpaused) {
    launch();
    TestLevel* test = enter(1);
    test->showMenu();
    // Leaves through the item at (470, 320) while the game is paused; the pause belongs to the
    // shared Director, so it would hold up the next scene if it were kept.
    driver->tap(m() + Point(-200, 0));
    driver->frames(1);
    EXPECT_NE(level(), test);
    EXPECT_FALSE(Director::get()->isPaused());
    EXPECT_FALSE(GameConfig::shareConfig()->getIsPause());
}

TEST_F(LevelFrameworkTest, NextFromTheWonDialogBuildsTheFollowingLevel) {
    launch();
    // Makes 24 the highest open level, so that winning it opens 25.
    LevelControler::shareControler()->setLastLevelTag(24);
    TestLevel* test = enter(24);
    test->gameWin(nullptr, "w");
    driver->frames(1);
    driver->tap(m() + Point(245, -70));
    EXPECT_NE(level(), test);
    EXPECT_EQ(LevelControler::shareControler()->getLastLevelTag(), 25);
}
