/*
 * Pins down how a paged view turns touches into page changes, using a horizontal view of
 * window-wide pages. PagedScreen holds the view, acts as its delegate and writes down each
 * callback; show() puts a new one on screen, and the tests drag, swipe or call the view and then
 * compare its page, its content offset and the recorded callbacks. Two numbers run through the
 * cases: a drag has to pass a fifth of the 1340-point width to change page, and the snap then
 * covers the remaining distance at 2500 points a second.
 */
#include "GameScrollView.h"

#include "GameFixture.h"
#include "GameScrollViewDelegate.h"
#include "engine/scene/Layer.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using engine::Director;
using engine::Point;

namespace {

// A screen holding one horizontal paged view of window-wide pages; it writes down what the view tells it.
class PagedScreen : public engine::Layer, public GameScrollViewDelegate {
public:
    static PagedScreen* create(int pages) { return engine::makeAutoreleased<PagedScreen>(pages); }
    // The pages are built during this call: their init notices are already recorded when create()
    // returns.
    bool init(int pages) {
        engine::Layer::init();
        view = GameScrollView::create();
        view->setDirection(engine::ScrollDirection::Horizontal);
        view->createContainer(this, pages, Director::get()->visibleSize());
        view->setViewSize(Director::get()->visibleSize());
        addChild(view, 1);
        return true;
    }
    void scrollViewDidScroll(engine::ScrollView*) override { heard.push_back("scroll"); }
    void scrollViewDidZoom(engine::ScrollView*) override { heard.push_back("zoom"); }
    void scrollViewInitPage(GameScrollView*, engine::Node* page, int index) override {
        page->addChild(engine::Node::create());
        heard.push_back("init " + std::to_string(index));
    }
    void scrollViewClick(const Point& offset, const Point& touchPoint, engine::Node* page,
                         int index) override {
        clicks.push_back({offset, touchPoint, page, index});
    }
    // Checks the page on each notice, so a test that compares nothing but indices still proves
    // that page and index belong together.
    void scrollViewScrollEnd(engine::Node* page, int index) override {
        ends.push_back(index);
        EXPECT_EQ(page, view->getPage(index));
    }

    struct Click {
        Point offset;
        Point touchPoint;
        engine::Node* page;
        int index;
    };
    GameScrollView* view = nullptr;
    std::vector<std::string> heard;
    std::vector<Click> clicks;
    std::vector<int> ends;
};

class GameScrollViewTest : public GameFixture {
protected:
    static constexpr float PageWidth = 1340;

    PagedScreen* show(int pages, int startPage = 0) {
        launch();
        engine::Scene* scene = engine::Scene::create();
        screen = PagedScreen::create(pages);
        screen->view->setCurPage(startPage);
        scene->addChild(screen);
        Director::get()->switchTo(scene);
        driver->frames(1);
        // Drops the init notices and whatever else the start-up recorded, so the list holds just
        // what the test itself causes.
        screen->heard.clear();
        return screen;
    }
    // A drag of dx points that stops dead before the finger lifts.
    void drag(float dx, Point from = {700, 300}) {
        driver->press(from);
        driver->move(from + Point(dx / 2, 0));
        driver->move(from + Point(dx, 0));
        driver->release(from + Point(dx, 0));
    }
    float offsetX() const { return screen->view->getContentOffset().x; }

    PagedScreen* screen = nullptr;
};

} // namespace

TEST_F(GameScrollViewTest, PagesAreBuiltInOrderSideBySideAroundTheScreenCentre) {
    launch();
    PagedScreen* built = PagedScreen::create(3);
    EXPECT_EQ(built->heard, (std::vector<std::string>{"init 0", "init 1", "init 2"}));
    for (int i = 0; i < 3; ++i) {
        engine::Node* page = built->view->getPage(i);
        ASSERT_NE(page, nullptr);
        // Page centres stand one window width apart: x = 670, 2010 and 3350, at half the 640-point
        // height.
        EXPECT_EQ(page->getPosition(), Point(670 + PageWidth * i, 320));
        EXPECT_EQ(page->getTag(), i);
    }
    EXPECT_EQ(built->view->getPageCount(), 3);
}

TEST_F(GameScrollViewTest, ADragSnapsAtMostOnePageFromWhereItBeganAndAFifthSnapsBack) {
    struct Case {
        int startPage;
        float dx;
        int expected;
    };
    const Case cases[] = {
        {1, -268, 1},  {1, 268, 1},  // exactly one fifth of the view width: back
        {1, -269, 2},  {1, 269, 0},  // just beyond
        {1, -1200, 2}, {1, 1200, 0}, // however far, one page
        {0, 500, 0},   {3, -500, 3}, // nothing before the first or after the last page
        {1, -100, 1},
    };
    for (const Case& c : cases) {
        show(4, c.startPage);
        drag(c.dx);
        driver->wait(1);
        EXPECT_EQ(screen->view->getCurPage(), c.expected) << c.startPage << " " << c.dx;
        EXPECT_FLOAT_EQ(offsetX(), -PageWidth * c.expected) << c.startPage << " " << c.dx;
        std::vector<int> expectedEnds;
        // Falling back to the page the drag began on brings no end notice; a change brings exactly
        // one.
        if (c.expected != c.startPage) {
            expectedEnds.push_back(c.expected);
        }
        EXPECT_EQ(screen->ends, expectedEnds) << c.startPage << " " << c.dx;
        EXPECT_TRUE(screen->clicks.empty());
        stop();
    }
}

TEST_F(GameScrollViewTest, ThePageEndComesWhenTheSnapHasRunItsDistanceAt2500PointsASecond) {
    struct Case {
        float dx;
        double snapSeconds;
    };
    // The remaining distance over 2500: 1040 / 2500 and 340 / 2500; a whole page from rest takes 0.536 s.
    const Case cases[] = {{-300, 0.416}, {-1000, 0.136}, {0, 0.536}};
    for (const Case& c : cases) {
        show(3);
        // A dx of zero means no touch at all: the view is told to scroll and has the whole 1340
        // points ahead.
        if (c.dx != 0) {
            drag(c.dx);
        } else {
            screen->view->scrollToPage(1);
        }
        // Brackets the end between two frames at 60 a second: 0.416 s is 24.96 frames, cut to 24
        // less 1, so nothing may have ended after 23 frames and the notice must be there after 25.
        int framesBefore = static_cast<int>(c.snapSeconds * 60) - 1;
        driver->frames(framesBefore);
        EXPECT_TRUE(screen->ends.empty()) << c.dx;
        driver->frames(2);
        EXPECT_EQ(screen->ends, std::vector<int>{1}) << c.dx;
        EXPECT_FLOAT_EQ(offsetX(), -PageWidth) << c.dx;
        stop();
    }
}

TEST_F(GameScrollViewTest, ATouchThatLeavesTheContentStillIsOneTapOnTheShownPage) {
    show(4, 2);
    driver->press({400, 200});
    driver->move({400, 260}); // across the scrolling axis: the content does not move
    driver->release({400, 260});
    driver->wait(1);
    ASSERT_EQ(screen->clicks.size(), 1u);
    EXPECT_EQ(screen->clicks[0].index, 2);
    EXPECT_EQ(screen->clicks[0].page, screen->view->getPage(2));
    // The tap is reported where the finger lifted, 60 points from where it landed.
    EXPECT_EQ(screen->clicks[0].touchPoint, Point(400, 260));
    EXPECT_EQ(screen->clicks[0].offset, Point(-2 * PageWidth, 0));
    EXPECT_TRUE(screen->ends.empty());
    EXPECT_FLOAT_EQ(offsetX(), -2 * PageWidth);
}

TEST_F(GameScrollViewTest, ACancelledTouchSnapsLikeAnEndedDrag) {
    show(3);
    driver->press({900, 300});
    // 400 points is past the 268 that make a fifth, so the cancelled drag must still turn the
    // page.
    driver->move({500, 300});
    driver->cancel({500, 300});
    driver->wait(1);
    EXPECT_EQ(screen->view->getCurPage(), 1);
    EXPECT_EQ(screen->ends, std::vector<int>{1});
    EXPECT_TRUE(screen->clicks.empty());
}

TEST_F(GameScrollViewTest, SetCurPageJumpsAtOnceAndTellsTheDelegateNothing) {
    show(5);
    screen->view->setCurPage(3);
    EXPECT_FLOAT_EQ(offsetX(), -3 * PageWidth);
    EXPECT_EQ(screen->view->getCurPage(), 3);
    driver->wait(1);
    // The record must stay empty of scroll notices too, both at the jump and in the second after
    // it.
    EXPECT_TRUE(screen->heard.empty());
    EXPECT_TRUE(screen->ends.empty());
}

TEST_F(GameScrollViewTest, ANewTouchDuringASnapStillEndsWithTheNoticeOfThePageReached) {
    show(3);
    drag(-300);
    driver->wait(0.1);
    // The finger lands on the moving content and lifts before the snap is over without dragging it: a
    // tap on the page the view is heading to, and the snap runs on.
    driver->press({700, 300});
    // After the 300-point drag the snap needs 0.416 s; the finger lifts about 0.25 s into it, so
    // the content is still moving.
    driver->wait(0.15);
    driver->release({700, 300});
    EXPECT_TRUE(screen->ends.empty());
    driver->wait(1);
    EXPECT_EQ(screen->view->getCurPage(), 1);
    EXPECT_FLOAT_EQ(offsetX(), -PageWidth);
    EXPECT_EQ(screen->ends, std::vector<int>{1});
}

TEST_F(GameScrollViewTest, PreviousAndNextStopAtTheEnds) {
    show(2);
    screen->view->scrollToPrePage();
    driver->wait(1);
    EXPECT_EQ(screen->view->getCurPage(), 0);
    screen->view->scrollToNextPage();
    // The second call comes while the first slide is still running and finds no page beyond 1, so
    // one end notice is expected for both.
    screen->view->scrollToNextPage();
    driver->wait(1);
    EXPECT_EQ(screen->view->getCurPage(), 1);
    EXPECT_FLOAT_EQ(offsetX(), -PageWidth);
    EXPECT_EQ(screen->ends, std::vector<int>{1});
}

TEST_F(GameScrollViewTest, QuickSwipesCountFromThePageTheSlideIsHeadingTo) {
    struct Case {
        const char* name;
        int startPage;
        std::vector<float> swipes; // each over 0.2 s, pause seconds after each
        // Seconds waited after each swipe. Even 0.3 is shorter than the slide a 500-point swipe
        // leaves, 840 / 2500 = 0.336 s, so the next finger lands on moving content.
        double gap;
        int expected;
    };
    const Case cases[] = {
        {"three 700-point swipes back to back", 0, {-700, -700, -700}, 0, 3},
        {"three 500-point swipes 0.1 s apart", 0, {-500, -500, -500}, 0.1, 3},
        {"three 500-point swipes 0.3 s apart", 0, {-500, -500, -500}, 0.3, 3},
        {"back during a forward slide", 1, {-700, 700}, 0, 1},
        {"two back to back backwards", 4, {700, 700}, 0, 2},
        {"a short drag during a slide keeps its target", 0, {-700, -100}, 0, 1},
        {"no further than the last page", 2, {-700, -700, -700}, 0, 3},
    };
    // The target counts, not the content's position: from page 1 a swipe of -700 heads for 2 and
    // the following 700 leads back to 1, while -100 stays under the fifth and leaves the target
    // alone.
    for (const Case& c : cases) {
        show(4, c.startPage);
        for (float dx : c.swipes) {
            driver->swipe({700, 300}, {700 + dx, 300}, 0.2);
            driver->wait(c.gap);
        }
        driver->wait(1.5);
        EXPECT_EQ(screen->view->getCurPage(), c.expected) << c.name;
        EXPECT_FLOAT_EQ(offsetX(), -PageWidth * c.expected) << c.name;
        EXPECT_TRUE(screen->clicks.empty()) << c.name;
        ASSERT_FALSE(c.expected != c.startPage && screen->ends.empty()) << c.name;
        // How many slides are completed depends on the timing, so the last notice alone is
        // compared; when the start and end pages are the same there may be none.
        if (!screen->ends.empty()) {
            EXPECT_EQ(screen->ends.back(), c.expected) << c.name;
        }
        stop();
    }
}

TEST_F(GameScrollViewTest, AStillTouchDuringASlideTapsThePageAheadAndTheSlideRunsOn) {
    show(4);
    screen->view->scrollToNextPage();
    // 0.1 s into a slide of 0.536 s the content is between pages 0 and 1, yet the tap counts for
    // page 1, the target.
    driver->wait(0.1);
    driver->tap({500, 300});
    ASSERT_EQ(screen->clicks.size(), 1u);
    EXPECT_EQ(screen->clicks[0].index, 1);
    EXPECT_EQ(screen->clicks[0].page, screen->view->getPage(1));
    EXPECT_EQ(screen->clicks[0].touchPoint, Point(500, 300));
    EXPECT_GT(screen->clicks[0].offset.x, -PageWidth); // where the content was, still on its way
    driver->wait(1);
    EXPECT_FLOAT_EQ(offsetX(), -PageWidth);
    EXPECT_EQ(screen->ends, std::vector<int>{1});
}
