/*
 * Drives the level list through the running game with taps, swipes and the back key, then checks
 * what a player would notice: the page shown, its dots, sounds, message boxes and messages to the
 * host. Most cases go through open(), which starts the game, sets the stored progress and enters
 * the list by the start screen's play button, so one click sound is already counted when a test
 * begins. Loops call stop() at the end of a round because the next open() launches anew. Page
 * numbers count from 0, and waits let a slide settle before its result is read.
 */
#include "LevelSelectorScene.h"

#include "GameFixture.h"
#include "GameScrollView.h"
#include "HostCalls.h"
#include "LevelControler.h"
#include "LevelItemNode.h"
#include "MainScene.h"
#include "NodeSearch.h"
#include "engine/platform/RecordedMessageBox.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using engine::Director;
using engine::Point;

namespace {

class LevelSelectorSceneTest : public GameFixture {
protected:
    // Points are in design coordinates on a screen 1340 wide, with its middle at x = 670. The four
    // tiles of a page stand 144 to either side of it, in rows at 480 and 288. The same points
    // serve every page of levels: on the second page Tile2 is level 6.
    static constexpr Point Play{670, 290};
    static constexpr Point Tile1{526, 480};
    static constexpr Point Tile2{814, 480};
    static constexpr Point Tile3{526, 288};
    static constexpr Point Tile4{814, 288};
    static constexpr Point PagePicture{670, 390};
    static constexpr float PageWidth = 1340;
    static constexpr Point PreviousArrow{326, 385};
    static constexpr Point NextArrow{1014, 385};

    // The start screen's play button, after the host listed its other games and the player got this far.
    LevelSelectorScene* open(const std::string& otherGames = "", int currentLevel = 1, int lastLevel = 1) {
        // The links and both level tags are set before the tap, so they are in place when the list
        // is built.
        launch();
        HostCalls::addMoreVersion(otherGames.c_str());
        LevelControler::shareControler()->setCurrentLevelTag(currentLevel);
        LevelControler::shareControler()->setLastLevelTag(lastLevel);
        driver->tap(Play);
        return list();
    }
    // Null when another scene is running, which is how tests tell that a level was entered.
    // view(), dots() and mark() need the list to be running.
    LevelSelectorScene* list() const { return running<LevelSelectorScene>(); }
    GameScrollView* view() const { return list()->getScrollView(); }
    void swipeToNextPage() {
        // The finger travels 600 points, well over the fifth of the width (268) that a page turn
        // has to exceed. The remaining 740 slide by within the wait that follows.
        driver->swipe({1000, 400}, {400, 400}, 0.2);
        driver->wait(0.6);
    }
    // Searches the scene afresh on each call, so no sprite pointer outlives a stop(). The mark has
    // a picture of its own and is not counted among the dots.
    std::vector<engine::Sprite*> dots() const { return spritesShowing(list(), "dots-1.png"); }
    engine::Sprite* mark() const {
        auto marks = spritesShowing(list(), "dots-2.png");
        // Two marks count as a failure just like none: both give null, which the callers assert
        // against.
        return marks.size() == 1 ? marks.front() : nullptr;
    }
    Point dotPosition(int page) const { return dots().at(page)->getPosition(); }
    // Counts how often one sound file was played. The play button's click is part of the count for
    // common_click.mp3.
    int effects(const std::string& file) const {
        auto played = effectsPlayed();
        return static_cast<int>(std::count(played.begin(), played.end(), file));
    }
    static std::string otherGames(int count) {
        std::string text;
        for (int i = 1; i <= count; ++i) {
            text += (i > 1 ? "|" : "") + std::string("游戏") + std::to_string(i) + "|http://g.cn/" +
                    std::to_string(i);
        }
        return text;
    }
};

} // namespace

TEST_F(LevelSelectorSceneTest, SixLevelPagesThenComingSoonOrOnePagePerOtherGame) {
    struct Case {
        int otherGames;
        int pages;
    };
    // 24 levels at four to a page fill six pages. Without other games one "coming soon" page
    // follows, making 7; otherwise each game adds a page, so 3 give 9 and 5 give 11.
    for (Case c : {Case{0, 7}, Case{3, 9}, Case{5, 11}}) {
        open(otherGames(c.otherGames));
        ASSERT_NE(list(), nullptr);
        EXPECT_EQ(view()->getPageCount(), c.pages);
        // Has to hold before positions are read, as dotPosition() throws for a page without a dot.
        ASSERT_EQ(dots().size(), static_cast<std::size_t>(c.pages));
        // The row of dots is centred: 35 points apart around the middle of the screen.
        EXPECT_FLOAT_EQ(dotPosition(0).x, 670 - (c.pages / 2.0f - 0.5f) * 35);
        // With 7 pages the row runs from 565 to 775, with 11 from 495 to 845.
        EXPECT_FLOAT_EQ(dotPosition(c.pages - 1).x, 670 + (c.pages / 2.0f - 0.5f) * 35);
        EXPECT_FLOAT_EQ(dotPosition(0).y, 135);
        EXPECT_EQ(spritesShowing(list(), "coming-soon.png").size(), c.otherGames == 0 ? 1u : 0u);
        EXPECT_EQ(spritesShowing(list(), "more-version.png").size(), static_cast<std::size_t>(c.otherGames));
        // The search covers the whole scene, pages out of sight included, so the count stays 24
        // however many games follow.
        EXPECT_EQ(findAll<LevelItemNode>(list()).size(), 24u);
        stop();
    }
}

TEST_F(LevelSelectorSceneTest, OpensOnThePageOfTheCurrentLevel) {
    struct Case {
        int currentLevel;
        int page;
    };
    // The pairs sit on page borders: 4 is the last level of page 0 and 5 the first of page 1,
    // while 21 and 24 both belong to page 5. Level 0 is expected on the first page.
    for (Case c : {Case{0, 0}, Case{1, 0}, Case{4, 0}, Case{5, 1}, Case{21, 5}, Case{24, 5}}) {
        open("", c.currentLevel, 24);
        EXPECT_EQ(view()->getCurPage(), c.page) << c.currentLevel;
        // The content moves left as pages advance, so the offset is negative: -6700 on page 5.
        EXPECT_FLOAT_EQ(view()->getContentOffset().x, -PageWidth * c.page) << c.currentLevel;
        ASSERT_NE(mark(), nullptr);
        EXPECT_EQ(mark()->getPosition(), dotPosition(c.page)) << c.currentLevel;
        stop();
    }
}

TEST_F(LevelSelectorSceneTest, AnAbsurdStoredLevelStillOpensOnAPageThatExists) {
    // At four levels to a page, 1000 would land on page 249 of a list that has 7. Which page opens
    // instead is left free; it just has to exist and carry the mark.
    for (int currentLevel : {-40, 1000}) {
        open("", currentLevel);
        int page = view()->getCurPage();
        EXPECT_TRUE(page >= 0 && page < view()->getPageCount()) << currentLevel;
        ASSERT_NE(mark(), nullptr);
        stop();
    }
}

TEST_F(LevelSelectorSceneTest, TheLastOpenLevelPlaysAndTheNextOneIsLockedWithAMessage) {
    struct Case {
        Point tile;
        int level;
        bool locked;
    };
    // Level 3 is the last open one.
    const Case cases[] = {{Tile2, 2, false}, {Tile3, 3, false}, {Tile4, 4, true}};
    for (const Case& c : cases) {
        open("", 1, 3);
        driver->messageBox().clear();
        driver->tap(c.tile);
        // Gives the change of scene a frame to happen before the running scene is looked up.
        driver->frames(1);
        EXPECT_EQ(effects("common_click.mp3"), 2) << c.level; // the play button's and the tile's
        // A locked tile clicks like an open one, but the list stays and one message box explains
        // why.
        if (c.locked) {
            EXPECT_NE(list(), nullptr) << c.level;
            ASSERT_EQ(driver->messageBox().messages().size(), 1u);
            EXPECT_EQ(driver->messageBox().messages()[0].title, "未解锁");
            EXPECT_EQ(driver->messageBox().messages()[0].text, "此关卡还没有解锁");
        } else {
            ASSERT_NE(level(), nullptr) << c.level;
            EXPECT_EQ(LevelControler::shareControler()->getCurrentLevelTag(), c.level);
            EXPECT_TRUE(driver->messageBox().messages().empty());
        }
        stop();
    }
}

TEST_F(LevelSelectorSceneTest, LockedTilesCarryTheLockPicture) {
    // Puts the border inside the second page: levels 1 to 6 are open, 7 to 24 locked. A locked
    // tile still shows its level's cover along with the lock.
    open("", 1, 6);
    for (LevelItemNode* tile : findAll<LevelItemNode>(list())) {
        bool locked = tile->getLevelTag() > 6;
        EXPECT_EQ(tile->getIsLock(), locked) << tile->getLevelTag();
        EXPECT_EQ(spritesShowing(tile, "lock-level.png").size(), locked ? 1u : 0u) << tile->getLevelTag();
        EXPECT_EQ(spritesShowing(tile, LevelControler::getSceneCoverByTag(tile->getLevelTag())).size(), 1u);
    }
}

TEST_F(LevelSelectorSceneTest, ASwipeNeverStartsALevelEvenWhenItEndsOnATile) {
    open("", 1, 24);
    // Against the threshold of 268 points, the first swipe covers 40 and the second 474. Both lift
    // where a tile stands, so a release mistaken for a tap would click, start a level or bring up
    // a message.
    const std::pair<Point, Point> swipes[] = {
        {{520, 480}, {560, 480}},  // short, over tile 1: snaps back
        {{1000, 480}, {526, 480}}, // long, lifting over a tile: next page
    };
    for (auto [from, to] : swipes) {
        driver->swipe(from, to, 0.2);
        driver->wait(1);
        EXPECT_NE(list(), nullptr);
    }
    EXPECT_EQ(view()->getCurPage(), 1);
    EXPECT_EQ(effects("common_click.mp3"), 1);
    EXPECT_TRUE(driver->messageBox().messages().empty());
}

TEST_F(LevelSelectorSceneTest, TapsBetweenTilesAndOnComingSoonDoNothing) {
    open("", 1, 24);
    // These points lie between the two columns, in the middle of the four tiles, and left of the
    // first column.
    driver->tap({670, 480});
    driver->tap({670, 384});
    driver->tap({300, 480});
    // Page 6 follows the six level pages and is "coming soon" here, as open() was given no other
    // games.
    view()->setCurPage(6);
    driver->tap(PagePicture);
    driver->frames(1);
    EXPECT_NE(list(), nullptr);
    EXPECT_EQ(effects("common_click.mp3"), 1);
    EXPECT_EQ(host->messages().size(), 1u); // only the start screen's offer-wall check
}

// An arrow turns the page as a swipe does: the snap, the page sound and the mark; none leads off the ends.
TEST_F(LevelSelectorSceneTest, TheArrowsTurnThePageLikeASwipe) {
    struct Case {
        const char* name;
        int currentLevel;
        std::vector<Point> taps;
        int page;
        int pageSounds;
    };
    // The starting level picks the starting page: 13 opens page 3, 17 page 4 and 21 page 5. In the
    // last case the first tap reaches page 6 and the second has nowhere to go, hence a single page
    // sound.
    const Case cases[] = {
        {"next from the first", 1, {NextArrow}, 1, 1},
        {"back from the fourth", 13, {PreviousArrow}, 2, 1},
        {"twice forward to the last", 17, {NextArrow, NextArrow}, 6, 2},
        {"back on the first", 1, {PreviousArrow}, 0, 0},
        {"past the last", 21, {NextArrow, NextArrow}, 6, 1},
    };
    for (const Case& c : cases) {
        open("", c.currentLevel, 24);
        for (Point tap : c.taps) {
            driver->tap(tap);
            // Long enough for one page to settle, so each tap here starts from a page at rest.
            driver->wait(0.8);
        }
        EXPECT_EQ(view()->getCurPage(), c.page) << c.name;
        EXPECT_FLOAT_EQ(view()->getContentOffset().x, -PageWidth * c.page) << c.name;
        EXPECT_EQ(effects("touchmove.mp3"), c.pageSounds) << c.name;
        EXPECT_EQ(effects("common_click.mp3"), 1) << c.name; // the play button's only
        ASSERT_NE(mark(), nullptr);
        EXPECT_EQ(mark()->getPosition(), dotPosition(c.page)) << c.name;
        engine::Node* arrows = list()->getArrows();
        EXPECT_EQ(arrows->childWithTag(LevelSelectorScene::PreviousArrowTag)->isVisible(), c.page > 0)
            << c.name;
        EXPECT_EQ(arrows->childWithTag(LevelSelectorScene::NextArrowTag)->isVisible(), c.page < 6) << c.name;
        stop();
    }
}

// A tap on an arrow while the page still slides steps on from the page the view is heading to.
TEST_F(LevelSelectorSceneTest, ArrowTapsDuringASlideStepFromThePageAhead) {
    struct Case {
        const char* name;
        int currentLevel;
        Point arrow;
        double gap; // seconds between the end of one tap and the next
        int page;
    };
    // A page takes about 0.54 s to slide, so even at gaps of 0.3 s the next tap meets a moving
    // view. Counting from the page last settled on would lose steps: three quick taps from page 0
    // have to end on page 3.
    const Case cases[] = {
        {"three forward at once", 1, NextArrow, 0, 3},
        {"three forward 0.1 s apart", 1, NextArrow, 0.1, 3},
        {"three forward 0.3 s apart", 1, NextArrow, 0.3, 3},
        {"three back 0.1 s apart", 21, PreviousArrow, 0.1, 2},
        {"three forward past the last", 17, NextArrow, 0.1, 6},
    };
    for (const Case& c : cases) {
        open("", c.currentLevel, 24);
        for (int i = 0; i < 3; ++i) {
            driver->tap(c.arrow);
            driver->wait(c.gap);
        }
        driver->wait(2.5); // three pages at once take 1.6 s to slide
        EXPECT_EQ(view()->getCurPage(), c.page) << c.name;
        EXPECT_FLOAT_EQ(view()->getContentOffset().x, -PageWidth * c.page) << c.name;
        ASSERT_NE(mark(), nullptr);
        EXPECT_EQ(mark()->getPosition(), dotPosition(c.page)) << c.name;
        EXPECT_EQ(effects("common_click.mp3"), 1) << c.name;
        stop();
    }
}

// The first arrow tap leaves the first page; the way back is offered as soon as the slide starts.
TEST_F(LevelSelectorSceneTest, BackDuringTheFirstSlideReturnsToTheFirstPage) {
    open("", 1, 24);
    driver->tap(NextArrow);
    driver->wait(0.1);
    EXPECT_TRUE(list()->getArrows()->childWithTag(LevelSelectorScene::PreviousArrowTag)->isVisible());
    driver->tap(PreviousArrow);
    driver->wait(1.5);
    EXPECT_EQ(view()->getCurPage(), 0);
    EXPECT_FLOAT_EQ(view()->getContentOffset().x, 0);
}

// Tiles slide under a tap made during the slide: the tile under the finger is the one picked.
TEST_F(LevelSelectorSceneTest, ATapDuringASlidePicksOnlyTheTileUnderTheFinger) {
    // With level 1 alone open, levels 2 and 6 are both locked. Picking either would leave a
    // message box, and picking level 1 would leave the list, so the checks below catch each wrong
    // choice.
    open("", 1, 1);
    driver->tap(NextArrow);
    driver->wait(0.05);
    // Tile 6 will stand here once the page has settled; for now the first page still slides beneath.
    driver->tap(Tile2);
    driver->wait(1);
    EXPECT_NE(list(), nullptr);
    EXPECT_TRUE(driver->messageBox().messages().empty());
    EXPECT_EQ(view()->getCurPage(), 1);
}

TEST_F(LevelSelectorSceneTest, AnArrowAndASwipeLeaveTheSameView) {
    open("", 1, 24);
    swipeToNextPage();
    // Kept as a value, because the view it came from belongs to the run that stop() ends.
    Point swiped = view()->getContentOffset();
    int sounds = effects("touchmove.mp3");
    stop();
    open("", 1, 24);
    driver->tap(NextArrow);
    driver->wait(0.8);
    EXPECT_EQ(view()->getContentOffset(), swiped);
    EXPECT_EQ(effects("touchmove.mp3"), sounds);
}

TEST_F(LevelSelectorSceneTest, TheEighthPageOfThreeOtherGamesForwardsTheSecondLink) {
    open(otherGames(3));
    // Seven swipes lead from page 0 to page 7. The games start at page 6, so page 7 holds the
    // second one, whose link ends in 2.
    for (int i = 0; i < 7; ++i) {
        swipeToNextPage();
    }
    ASSERT_EQ(view()->getCurPage(), 7);
    driver->tap(PagePicture);
    ASSERT_FALSE(host->messages().empty());
    EXPECT_EQ(host->messages().back(),
              "{\"group\":\"about\", \"func\":\"forward\", \"attr\":{\"url\":\"http://g.cn/2\"}}");
    EXPECT_NE(list(), nullptr);
}

TEST_F(LevelSelectorSceneTest, AForwardedLinkIsEscapedInsideItsMessage) {
    // The link contains quotation marks that would end the JSON string early. Each must reach the
    // host with a backslash before it, so that the whole link stays the value of "url" and adds no
    // "func" of its own.
    open("坏链接|http://x.cn/\"}, \"func\":\"evil");
    view()->setCurPage(6);
    driver->tap(PagePicture);
    ASSERT_FALSE(host->messages().empty());
    EXPECT_EQ(host->messages().back(), "{\"group\":\"about\", \"func\":\"forward\", "
                                       "\"attr\":{\"url\":\"http://x.cn/\\\"}, \\\"func\\\":\\\"evil\"}}");
}

TEST_F(LevelSelectorSceneTest, TheMarkAndTheSwipeSoundFollowOnlyAPageChangeAfterTheSnap) {
    open();
    // Exactly one fifth of the width: back to the first page, silently.
    driver->press({800, 400});
    driver->move({532, 400});
    driver->release({532, 400});
    driver->wait(1);
    EXPECT_EQ(view()->getCurPage(), 0);
    EXPECT_EQ(effects("touchmove.mp3"), 0);
    EXPECT_EQ(mark()->getPosition(), dotPosition(0));

    // 300 points: the remaining 1040 take 0.416 s.
    driver->press({800, 400});
    driver->move({500, 400});
    driver->release({500, 400});
    // With frames of 1/60 s, 23 of them make 0.383 s, when the page is still sliding, and two more
    // make 0.417 s, just past its end. Sound and mark must change between these two checks, not at
    // the release.
    driver->frames(23);
    EXPECT_EQ(effects("touchmove.mp3"), 0);
    EXPECT_EQ(mark()->getPosition(), dotPosition(0));
    driver->frames(2);
    EXPECT_EQ(effects("touchmove.mp3"), 1);
    EXPECT_EQ(mark()->getPosition(), dotPosition(1));
}

TEST_F(LevelSelectorSceneTest, WithElevenPagesTheMarkReachesTheLastDotAndNoDotMoves) {
    open(otherGames(5));
    ASSERT_EQ(view()->getPageCount(), 11);
    // Positions are copied rather than sprites, so a row that shifted while paging would show up
    // in the comparison at the end.
    std::vector<Point> dotsBefore;
    for (engine::Sprite* dot : dots()) {
        dotsBefore.push_back(dot->getPosition());
    }
    // Visits every page after the first, up to index 10, comparing the mark with where the dots
    // stood before any swipe.
    for (int page = 1; page <= 10; ++page) {
        swipeToNextPage();
        ASSERT_EQ(view()->getCurPage(), page);
        ASSERT_NE(mark(), nullptr);
        EXPECT_EQ(mark()->getPosition(), dotsBefore[page]) << page;
    }
    std::vector<Point> dotsAfter;
    for (engine::Sprite* dot : dots()) {
        dotsAfter.push_back(dot->getPosition());
    }
    EXPECT_EQ(dotsAfter, dotsBefore);
}

TEST_F(LevelSelectorSceneTest, BackKeyReturnsToTheStartScreenWithAClickAndTheTrackGoesOn) {
    open();
    driver->backKey();
    driver->frames(1);
    EXPECT_NE(running<MainScene>(), nullptr);
    // One click from the play button and one from the back key.
    EXPECT_EQ(effects("common_click.mp3"), 2);
    EXPECT_TRUE(audio().isMusicPlaying());
}

TEST_F(LevelSelectorSceneTest, ComingFromASilentLevelItStartsTheMainTrack) {
    // Starts inside level 1, so the list is reached without passing the start screen and has to
    // start the music itself.
    launch(1);
    ASSERT_NE(level(), nullptr);
    level()->gotoLevelSelectScene();
    driver->frames(2);
    ASSERT_NE(list(), nullptr);
    EXPECT_TRUE(audio().isMusicPlaying());
    EXPECT_EQ(audio().currentMusic(), "entireBG.mp3");
}
