/*
 * Plays the hole-sealing level through simulated taps and checks its state, sprites, sounds and
 * dialogs. A tap on the rock picks it up, the next tap on an open hole lays a stone there, and the
 * man moves to another open hole when he or his hole is tapped. With five holes sealed a tap on
 * him wins; sealing his hole as well, or tapping the water tap, loses. The helpers space their
 * taps out because the level drops touches that follow each other too closely. A second fixture
 * starts the level from a resource folder with one sprite frame missing.
 */
#include "GameFixture.h"
#include "LevelOutcome.h"
#include "NodeSearch.h"
#include "Utils.h"
#include "engine/audio/AudioEngine.h"
#include "levels/GameSceneCatchMouse.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

using engine::Point;
using Level = GameSceneCatchMouse;

namespace {

constexpr const char* WinText = "我终于抓到你了！！！";
constexpr const char* FloodText = "你怎么可以放水淹我？？？";
constexpr const char* WalledInText = "全堵死了，给条活路啊！";
constexpr Point Rock{606, 402};
constexpr Point Tap{979, 390};

class CatchMouseTest : public GameFixture {
protected:
    // The helpers below use the level pointer without checking it, so a failed launch has to end
    // here: a fatal failure in SetUp keeps the test body from running.
    void SetUp() override {
        GameFixture::SetUp();
        launch(9);
        ASSERT_NE(mouse(), nullptr);
    }

    Level* mouse() const { return running<Level>(); }
    engine::Sprite* man() const { return mouse()->getPlayer(); }
    Hole* hole(int i) const { return mouse()->getHoles()[i]; }
    int manHole() const { return mouse()->getPlayerHole(); }
    // On the hole's lower rim, clear of the man's box.
    Point onHole(int i) const { return mouse()->holePosition(i) + Point(0, -20); }

    // A tap far enough from the previous touch to be taken.
    void touch(Point p) {
        driver->wait(0.25);
        driver->tap(p);
    }
    // Takes two touches: the first picks the rock up, the second drops it on hole i. The hole must
    // still be open, since a sealed one takes no stone. A failed ASSERT returns from this helper
    // only, and the calling test carries on.
    void layStone(int i) {
        touch(Rock);
        touch(onHole(i));
        ASSERT_TRUE(hole(i)->getIsClosed());
    }
    // Skips his hole because a stone there would make him move. The rim point used for the others
    // lies outside his box, so he stays where he is during the loop. The count starts at 1, so
    // five stones bring it to 6.
    void sealAllButHis() {
        for (int i = 0; i < 6; ++i) {
            if (i != manHole()) {
                layStone(i);
            }
        }
        ASSERT_EQ(mouse()->getClosedCount(), 6);
    }
    // Counts laid stones only: the rock waiting to be picked up shows another frame and is not in
    // this list.
    std::vector<engine::Sprite*> stones() const { return spritesShowing(mouse(), "bigrock.png"); }
    std::vector<std::string> over() const { return dialogTexts(mouse(), "over"); }
    std::vector<std::string> won() const { return dialogTexts(mouse(), "win"); }
};

} // namespace

TEST_F(CatchMouseTest, SixOpenHolesARockATapAndTheManInOneOfThem) {
    EXPECT_EQ(mouse()->getMessages(),
              (std::vector<std::string>{"想办法让那家伙无路\n可走!", "为什么不尝试堵洞洞",
                                        "用石头堵住5个洞口，\n然后点击人头过关。"}));
    EXPECT_EQ(audio().currentMusic(), "catch_BG.mp3");
    EXPECT_FLOAT_EQ(audio().musicVolume(), 0.3f);

    // Child order is fixed: background 0, rock 1, tap 2, holes 3 to 8, man 9. Code that adds an
    // actor in between shifts the indexes used below.
    const auto& actors = mouse()->getActors()->getChildren();
    ASSERT_EQ(actors.size(), 10u);
    EXPECT_EQ(static_cast<engine::Sprite*>(actors[0].get())->frameName(), "background.png");
    EXPECT_EQ(actors[1], mouse()->getRock());
    EXPECT_EQ(actors[2], mouse()->getTap());
    EXPECT_EQ(actors[9], man());
    EXPECT_EQ(mouse()->getRock()->getPosition(), Rock);
    // On the rock this flag means that it is being held, while on a hole it means sealed.
    EXPECT_FALSE(mouse()->getRock()->getIsClosed());
    EXPECT_EQ(mouse()->getTap()->getPosition(), Tap);
    EXPECT_FLOAT_EQ(mouse()->getTap()->getScale(), 1.5f);
    const Point expected[] = {{400, 282}, {677, 282}, {954, 282}, {400, 127}, {677, 127}, {954, 127}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(actors[3 + i], hole(i));
        EXPECT_EQ(hole(i)->getPosition(), expected[i]);
        EXPECT_FALSE(hole(i)->getIsClosed());
    }
    ASSERT_GE(manHole(), 0);
    ASSERT_LT(manHole(), 6);
    // He sits at a fixed offset from his hole: in hole 0 at (400, 282) he stands at (396, 338).
    EXPECT_EQ(man()->getPosition(), expected[manHole()] + Point(-4, 56));
    // The count is one ahead of the stones laid, so it equals the hole count of 6 once five holes
    // are sealed.
    EXPECT_EQ(mouse()->getClosedCount(), 1);
    EXPECT_EQ(mouse()->getHoleCount(), 6);
    // The clock runs from the start of the level, even though nothing has been touched yet.
    driver->wait(0.5);
    EXPECT_NEAR(mouse()->getSinceTouch(), 0.5, 0.05);
}

TEST_F(CatchMouseTest, TheArtKeepsTheManClearOfTheRockTheTapAndTheHoleAbove) {
    // Rows are 155 points apart. If his position is the middle of his box, a man in the lower row
    // stands at 127 + 56 = 183, and a height under 190 keeps his top below 278, short of the upper
    // holes at 282.
    EXPECT_LT(man()->getContentSize().height, 190);
    for (int i = 0; i < 6; ++i) {
        mouse()->playerPosition(i);
        engine::Rect box = Utils::boxOf(man());
        EXPECT_FALSE(Utils::boxHolds(box, Rock)) << "hole " << i;
        EXPECT_FALSE(Utils::boxesMeet(box, Utils::boxOf(mouse()->getTap()))) << "hole " << i;
        EXPECT_FALSE(Utils::boxesMeet(box, Utils::boxOf(mouse()->getRock()))) << "hole " << i;
        if (i >= 3) {
            EXPECT_FALSE(Utils::boxHolds(box, hole(i - 3)->getPosition())) << "hole " << i;
        }
        // The point the tests tap for a hole is on the hole only.
        EXPECT_FALSE(Utils::boxHolds(box, onHole(i))) << "hole " << i;
        EXPECT_TRUE(Utils::boxHolds(Utils::boxOf(hole(i)), onHole(i))) << "hole " << i;
    }
}

TEST_F(CatchMouseTest, TappingTheManOrHisHoleOnlySendsHimToAnotherOpenHole) {
    for (int round = 0; round < 6; ++round) {
        int from = manHole();
        // Even rounds tap the rim of his hole, odd rounds tap the man himself; both must move him
        // and play the sound once.
        touch(round % 2 ? man()->getPosition() : onHole(from));
        ASSERT_NE(manHole(), from);
        EXPECT_EQ(man()->getPosition(), hole(manHole())->getPosition() + Point(-4, 56));
    }
    EXPECT_EQ(timesPlayed(audio(), "show.mp3"), 6);
    // An empty open hole, tapped without the rock, does nothing.
    int empty = (manHole() + 1) % 6;
    int at = manHole();
    touch(onHole(empty));
    EXPECT_EQ(manHole(), at);
    EXPECT_FALSE(hole(empty)->getIsClosed());
    EXPECT_TRUE(stones().empty());
    EXPECT_TRUE(over().empty());
}

TEST_F(CatchMouseTest, SealingTheOtherFiveHolesThenTappingHimCatchesHim) {
    sealAllButHis();
    ASSERT_EQ(stones().size(), 5u);
    for (engine::Sprite* stone : stones()) {
        EXPECT_EQ(stone->getParent(), mouse());
    }
    int i = (manHole() + 1) % 6;
    EXPECT_NE(findFirst<engine::Sprite>(mouse(),
                                        [&](engine::Sprite* s) {
                                            return s->frameName() == "bigrock.png" &&
                                                   s->getPosition() == hole(i)->getPosition() + Point(0, 41);
                                        }),
              nullptr);
    EXPECT_EQ(timesPlayed(audio(), "catch_mouse_rock.mp3"), 5);
    EXPECT_TRUE(won().empty());

    // Same tap as the one that merely moves him in other tests; it wins here because the count has
    // reached 6 and the rock is not held.
    touch(man()->getPosition());
    EXPECT_EQ(won(), std::vector<std::string>{WinText});
    EXPECT_TRUE(over().empty());
    EXPECT_EQ(timesPlayed(audio(), "jian-xiao.mp3"), 1);
    EXPECT_FALSE(mouse()->getIsTouchAvailable());
    EXPECT_TRUE(man()->isVisible());
}

TEST_F(CatchMouseTest, TappingHimWithTheRockSealsHisHoleAndHeMoves) {
    int from = manHole();
    touch(Rock);
    touch(man()->getPosition());
    EXPECT_TRUE(hole(from)->getIsClosed());
    EXPECT_NE(manHole(), from);
    EXPECT_FALSE(hole(manHole())->getIsClosed());
    EXPECT_FALSE(mouse()->getRock()->getIsClosed());
    // The starting 1 plus one stone. The rock's flag has dropped back too, so a further stone
    // needs another pick-up.
    EXPECT_EQ(mouse()->getClosedCount(), 2);
}

TEST_F(CatchMouseTest, WithFiveStonesDownTheRockOnHisHoleWallsHimIn) {
    sealAllButHis();
    touch(Rock);
    touch(man()->getPosition());
    // The starting 1 plus six stones. The held rock decides the outcome: the same tap without it
    // would have won.
    EXPECT_EQ(mouse()->getClosedCount(), 7);
    EXPECT_EQ(stones().size(), 6u);
    EXPECT_FALSE(man()->isVisible());
    EXPECT_EQ(over(), std::vector<std::string>{WalledInText});
    EXPECT_TRUE(won().empty());
    EXPECT_EQ(timesPlayed(audio(), "chan-jiao.mp3"), 1);
    EXPECT_FALSE(mouse()->getIsTouchAvailable());
    // No second dialog from a later tap.
    touch(Tap);
    EXPECT_EQ(over().size(), 1u);
}

// The parameter tells whether five holes are sealed first. Flooding has to lose even then, when a
// tap on the man would otherwise win.
class CatchMouseFlood : public CatchMouseTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CatchMouseFlood, TheTapFloodsTheHolesAndNoMoreTapsCountMeanwhile) {
    if (GetParam()) {
        sealAllButHis();
    }
    int at = manHole();
    Point from = man()->getPosition();
    touch(Tap);
    EXPECT_FALSE(mouse()->getIsTouchAvailable());
    EXPECT_EQ(timesPlayed(audio(), "catch_mouse_wather.mp3"), 1);
    EXPECT_EQ(timesPlayed(audio(), "chan-jiao.mp3"), 1);
    std::vector<engine::Sprite*> water = spritesShowing(mouse(), "bigwater.png");
    ASSERT_EQ(water.size(), 6u);
    EXPECT_EQ(water[0]->getPosition(), hole(0)->getPosition() + Point(-3, 6));
    EXPECT_EQ(water[0]->getAnchorPoint(), Point(0.5f, 0));
    // The water starts at about half size and grows to full size by the end of the test. Its
    // anchor is at the bottom middle, so it rises out of the hole. The tolerance leaves room for
    // growth during the tap itself.
    EXPECT_NEAR(water[0]->getScale(), 0.5f, 0.05);

    // Tapping him while he sinks neither moves him nor wins.
    driver->wait(0.25);
    // The 0.25 s wait clears the minimum gap between touches, so only the flood can be the reason
    // this tap is ignored.
    driver->tap(man()->getPosition());
    EXPECT_EQ(manHole(), at);
    EXPECT_TRUE(won().empty());

    driver->wait(0.3);
    EXPECT_EQ(over(), std::vector<std::string>{FloodText});
    EXPECT_TRUE(won().empty());
    EXPECT_FLOAT_EQ(water[5]->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(man()->getRotation(), -80);
    // Compared with the place saved before the flood: he ends 15 points lower and tipped over,
    // still at the same hole.
    EXPECT_EQ(man()->getPosition(), from + Point(0, -15));
}

INSTANTIATE_TEST_SUITE_P(AnyTime, CatchMouseFlood, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "FiveStonesDown" : "AtOnce"; });

TEST_F(CatchMouseTest, TheRockLaysOneStoneAtATimeAndASealedHoleTakesNone) {
    // Two different holes, neither of them his: with him in hole 5 they are 0 and 1.
    int a = (manHole() + 1) % 6;
    int b = (manHole() + 2) % 6;
    touch(Rock);
    touch(Rock);
    EXPECT_TRUE(mouse()->getRock()->getIsClosed());
    touch(onHole(a));
    EXPECT_FALSE(mouse()->getRock()->getIsClosed());
    touch(onHole(b));
    EXPECT_FALSE(hole(b)->getIsClosed());
    EXPECT_EQ(stones().size(), 1u);

    // The rock picked up again and dropped on the sealed hole: nothing happens, and it stays held.
    touch(Rock);
    touch(onHole(a));
    EXPECT_TRUE(mouse()->getRock()->getIsClosed());
    EXPECT_EQ(stones().size(), 1u);
    EXPECT_EQ(mouse()->getClosedCount(), 2);
    EXPECT_EQ(timesPlayed(audio(), "catch_mouse_rock.mp3"), 1);
}

TEST_F(CatchMouseTest, TouchesCloserThanAFifthOfASecondAreDroppedAndRestartTheWait) {
    touch(Rock);
    ASSERT_TRUE(mouse()->getRock()->getIsClosed());
    int target = (manHole() + 1) % 6;
    // 0.1 s later: dropped. 0.15 s after that (0.25 s after the rock): dropped too, as the wait restarted.
    driver->wait(0.1);
    driver->tap(onHole(target));
    driver->wait(0.15);
    driver->tap(onHole(target));
    EXPECT_FALSE(hole(target)->getIsClosed());
    // Counted from the second dropped tap, so this one comes about 0.45 s after the rock was
    // picked up and still finds it held.
    driver->wait(0.2);
    driver->tap(onHole(target));
    EXPECT_TRUE(hole(target)->getIsClosed());
}

// The built resources, with one frame of the level's sheet renamed away.
class CatchMouseMissingFrame : public GameFixture, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // mkdtemp overwrites the six X characters in place, so the template has to be a writable
        // string.
        std::string pattern = (std::filesystem::temp_directory_path() / "wobblix-res-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        resources = pattern;
        for (const auto& entry : std::filesystem::directory_iterator(WOBBLIX_RESOURCE_DIR)) {
            if (entry.path().filename() != "catch_mouse.plist") {
                std::filesystem::create_symlink(entry.path(), resources / entry.path().filename());
            }
        }
        std::ifstream in(std::filesystem::path(WOBBLIX_RESOURCE_DIR) / "catch_mouse.plist");
        std::string plist((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The surrounding tags make the whole name match, so rock.png cannot hit bigrock.png.
        // Renaming the key leaves the list well formed, and only the lookup of that one frame
        // fails.
        std::string key = std::string("<key>") + GetParam() + "</key>";
        ASSERT_NE(plist.find(key), std::string::npos);
        plist.replace(plist.find(key), key.size(), "<key>gone.png</key>");
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the new driver reads it.
        std::ofstream(resources / "catch_mouse.plist") << plist;

        engine::HeadlessDriver::Options options;
        options.resourceDir = resources.string();
        options.seed = 7;
        driver = std::make_unique<engine::HeadlessDriver>(options);
        host = std::make_unique<RecordingHost>();
        // The session is given a bare pointer to the host, so the host has to be created first.
        session = std::make_unique<GameSession>(host.get(), 9);
        session->launch();
        driver->frames(1);
    }
    void TearDown() override {
        GameFixture::TearDown();
        std::error_code ignored;
        // Removes the links, not the resources they point to. The error code overload keeps a
        // failed clean-up from throwing.
        std::filesystem::remove_all(resources, ignored);
    }
    std::filesystem::path resources;
};

TEST_P(CatchMouseMissingFrame, SetUpStopsAndTheLevelTakesNoTaps) {
    auto* mouse = running<Level>();
    ASSERT_NE(mouse, nullptr);
    EXPECT_EQ(mouse->getPlayer(), nullptr);
    EXPECT_LT(mouse->getHoles().size(), 6u);
    // Plain coordinates, because the sprites may not exist here. The last two are the rims of
    // holes 0 and 4, 20 points under their centres.
    for (Point p : {Tap, Rock, Point(400, 262), Point(677, 107)}) {
        driver->wait(0.25);
        driver->tap(p);
    }
    driver->wait(1);
    EXPECT_TRUE(effectsPlayed().empty());
    EXPECT_TRUE(dialogTexts(mouse, "over").empty());
    EXPECT_EQ(audio().currentMusic(), "catch_BG.mp3");
}

// Test names may not contain a dot, so four characters are kept: rock and hole.
INSTANTIATE_TEST_SUITE_P(Frames, CatchMouseMissingFrame, ::testing::Values("rock.png", "hole.png"),
                         [](const auto& info) { return std::string(info.param).substr(0, 4); });
