/*
 * Checks a scroll view by feeding it touches through the Director and stepping frames by hand. A
 * press, move or release is queued and then delivered by one 1/60 s frame, so touch steps cost
 * time as well, and speed comes from the distance moved per frame. The content offset is the
 * container's position inside the view: 0 at rest, negative once the content has moved left or
 * down. A listener records the reported offsets and zooms, which lets tests judge the frames along
 * the way and not just the final state.
 */
#include "engine/ui/ScrollView.h"

#include "PlatformLogRecorder.h"
#include "RenderFixtures.h"
#include "engine/app/Director.h"
#include "engine/render/ColorLayer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ScrollViewListener.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <vector>

using namespace engine;
using platformtest::PlatformLogRecorder;

namespace {

constexpr float Frame = 1.0f / 60;
// The view shows 400 × 300 points at (100, 50) of a 1200 × 900 container.
constexpr Point ViewOrigin{100, 50};
constexpr Size ViewSize{400, 300};
// Gives an offset range of 400 - 1200 = -800 to 0 across and 300 - 900 = -600 to 0 upwards.
constexpr Size ContainerSize{1200, 900};
// Halfway through the range on both axes, leaving 400 points across and 300 upwards before a bound
// is met.
constexpr Point Middle{-400, -300};
// In scene coordinates, the centre of the view: (100 + 200, 50 + 150).
constexpr Point InView{300, 200};

class RecordingListener : public ScrollViewListener {
public:
    // Reads the offset back from the view, so the view must have updated it before it reports.
    void scrollViewDidScroll(ScrollView* view) override { offsets.push_back(view->getContentOffset()); }
    void scrollViewDidZoom(ScrollView* view) override { zooms.push_back(view->zoom()); }

    std::vector<Point> offsets;
    std::vector<float> zooms;
};

class ScrollViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes first because scene() below asks the Director for the current scene.
        Director::get()->startWith(Scene::create());
        view = ScrollView::create(ViewSize);
        view->setPosition(ViewOrigin);
        view->setContainerSize(ContainerSize);
        // The fixture owns the listener. TearDown resets the Director while the listener still
        // exists, since members are destroyed later.
        view->setListener(&listener);
        scene()->addChild(view);
    }

    void TearDown() override { Director::get()->reset(); }

    Scene* scene() const { return Director::get()->currentScene(); }

    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            Director::get()->drawFrame(Frame);
        }
    }
    // Press, move and release share touch id 1, which makes them steps of one touch.
    void press(Point p) {
        Director::get()->queueTouchBegan(1, p);
        frames(1);
    }
    void move(Point p) {
        Director::get()->queueTouchMoved(1, p);
        frames(1);
    }
    void release(Point p) {
        Director::get()->queueTouchEnded(1, p);
        frames(1);
    }
    // Press, one move a frame by `step`, release in the frame after the last move: a throw.
    Point swipe(Point from, Point step, int moves) {
        // Returns the point where the finger lifted. For example, swipe(InView, {-20, 0}, 5) drags
        // 100 points in five frames and lifts at (200, 200).
        press(from);
        Point at = from;
        for (int i = 0; i < moves; ++i) {
            at = at + step;
            move(at);
        }
        release(at);
        return at;
    }

    ScrollView* view = nullptr;
    RecordingListener listener;
};

TEST_F(ScrollViewTest, DragMovesTheContainerByTheFingersMovementAlongTheDirectionOnly) {
    struct Case {
        ScrollDirection direction;
        Point expectedShift;
    };
    // The finger ends at (-70, 45) from where it pressed, and each direction keeps just its own
    // part of that.
    const Case cases[] = {{ScrollDirection::Horizontal, {-70, 0}},
                          {ScrollDirection::Vertical, {0, 45}},
                          {ScrollDirection::Both, {-70, 45}}};
    for (const Case& c : cases) {
        view->setDirection(c.direction);
        view->setContentOffset(Middle);
        press(InView);
        move(InView + Point(-30, 20));
        // Measured from the press and not from the previous move, so the whole drag is (-70, 45),
        // not the sum of both.
        move(InView + Point(-70, 45));
        EXPECT_TRUE(view->isDragging());
        EXPECT_TRUE(view->isTouchMoved());
        EXPECT_EQ(view->getContentOffset(), Middle + c.expectedShift) << static_cast<int>(c.direction);
        EXPECT_EQ(view->getContainer()->getPosition(), Middle + c.expectedShift);
        // Ends the touch, as the next case presses again with the same id.
        Director::get()->queueTouchCancelled(1, InView);
        frames(1);
        EXPECT_FALSE(view->isDragging());
    }
}

TEST_F(ScrollViewTest, ListenerHearsEachChangeOfTheOffsetAndNothingElse) {
    view->setDirection(ScrollDirection::Horizontal);
    view->setContentOffset(Middle);
    // Drops the report caused by moving to Middle.
    listener.offsets.clear();
    press(InView);
    move(InView + Point(-10, 0));
    move(InView + Point(-10, 40)); // across the direction: the content stays
    move(InView + Point(-25, 40));
    // Three moves give two reports, because the second one changes only y and the view scrolls
    // horizontally.
    std::vector<Point> expected = {Middle + Point(-10, 0), Middle + Point(-25, 0)};
    EXPECT_EQ(listener.offsets, expected);
    view->setContentOffset(view->getContentOffset());
    EXPECT_EQ(listener.offsets.size(), 2u) << "setting the same offset is no scroll";
}

TEST_F(ScrollViewTest, AnimatedOffsetEndsExactlyOnTargetAfterItsDurationReportingEveryFrame) {
    // Fractions make the exact comparison strict: the last frame must set the target itself, not
    // an interpolated value close to it.
    const Point target{-733.3f, -123.7f};
    view->scrollToOffset(target, 0.5f);
    // The animation lasts 0.5 s, or 30 frames, so after 29 it must still be short of its end.
    frames(29);
    EXPECT_NE(view->getContentOffset(), target);
    EXPECT_TRUE(view->isAnimatingOffset());
    frames(1);
    EXPECT_EQ(view->getContentOffset(), target);
    EXPECT_FALSE(view->isAnimatingOffset());
    ASSERT_EQ(listener.offsets.size(), 30u);
    EXPECT_EQ(listener.offsets.back(), target);
    // The first report lies strictly between start and target, so the first frame moves the
    // content without jumping to the end.
    EXPECT_LT(listener.offsets.front().x, 0);
    EXPECT_GT(listener.offsets.front().x, target.x);
}

TEST_F(ScrollViewTest, ImmediateOffsetReplacesARunningAnimation) {
    view->scrollToOffset({-600, 0}, 1.0f);
    frames(10);
    view->setContentOffset({-50, -60});
    // The replaced animation had 50 frames left; 60 would show it if it still ran.
    frames(60);
    EXPECT_EQ(view->getContentOffset(), Point(-50, -60));
    EXPECT_FALSE(view->isAnimatingOffset());
}

TEST_F(ScrollViewTest, ThrownContentCoastsUntilTheInertiaKeyIsUnscheduled) {
    view->setDirection(ScrollDirection::Horizontal);
    view->setContentOffset(Middle);
    swipe(InView, {-20, 0}, 5);
    Point released = view->getContentOffset();
    EXPECT_TRUE(view->isScheduled(ScrollView::InertiaKey));
    frames(5);
    Point coasted = view->getContentOffset();
    // The last drag speed was 20 points a frame, so five coasting frames must cover more than one
    // such step.
    EXPECT_LT(coasted.x, released.x - 20) << "the content goes on after the finger lifts";
    // Removing the public key is enough to end the coasting, which subclasses and callers can rely
    // on.
    view->unschedule(ScrollView::InertiaKey);
    frames(60);
    EXPECT_EQ(view->getContentOffset(), coasted);
}

TEST_F(ScrollViewTest, InertiaSlowsDownAndStopsInsideTheBounds) {
    view->setDirection(ScrollDirection::Horizontal);
    view->setContentOffset(Middle);
    swipe(InView, {-10, 0}, 4);
    std::vector<float> steps;
    Point last = view->getContentOffset();
    // The limit of 600 frames, ten seconds, turns inertia that never ends into a failure instead
    // of a hang.
    for (int i = 0; i < 600 && view->isScheduled(ScrollView::InertiaKey); ++i) {
        frames(1);
        // The content moves left, so last minus current gives a positive step length.
        steps.push_back(last.x - view->getContentOffset().x);
        last = view->getContentOffset();
    }
    EXPECT_FALSE(view->isScheduled(ScrollView::InertiaKey));
    // Makes sure there are enough steps for the comparison below to mean something.
    ASSERT_GT(steps.size(), 3u);
    for (std::size_t i = 1; i < steps.size(); ++i) {
        EXPECT_LE(steps[i], steps[i - 1]) << "step " << i;
    }
    // The finger lets go near -440, so the content must stop by slowing down, well short of the
    // bound at -800.
    EXPECT_GT(view->getContentOffset().x, view->minContainerOffset().x);
}

TEST_F(ScrollViewTest, AFingerOnCoastingContentStopsIt) {
    view->setDirection(ScrollDirection::Horizontal);
    view->setContentOffset(Middle);
    Point lifted = swipe(InView, {-20, 0}, 5);
    frames(3);
    press(lifted);
    // Read after the frame that delivered the press, by which time the coasting must have ended.
    Point held = view->getContentOffset();
    frames(20);
    EXPECT_EQ(view->getContentOffset(), held);
    // Lifting without a move must not revive the earlier throw.
    release(lifted);
    frames(20);
    EXPECT_EQ(view->getContentOffset(), held) << "inside the bounds there is nothing to settle";
}

TEST_F(ScrollViewTest, AFingerThatRestsBeforeLiftingThrowsNothing) {
    view->setDirection(ScrollDirection::Horizontal);
    view->setContentOffset(Middle);
    press(InView);
    move(InView + Point(-40, 0));
    // Ten still frames must wipe out the speed of the 40-point move before the finger lifts.
    frames(10);
    release(InView + Point(-40, 0));
    EXPECT_FALSE(view->isScheduled(ScrollView::InertiaKey));
    frames(10);
    EXPECT_EQ(view->getContentOffset(), Middle + Point(-40, 0));
}

TEST_F(ScrollViewTest, OnlyTouchesInsideTheShownViewAreClaimed) {
    struct Case {
        const char* label;
        Point at;
        bool hidden;
        bool claimed;
    };
    // Both corners count as inside, so the edges are inclusive. The point 600 to the right is
    // still over the container, which reaches 800 at Middle, but beyond the 400-wide view: the
    // view's rectangle decides, not the content's.
    const Case cases[] = {
        {"inside", InView, false, true},
        {"on the bottom-left corner", ViewOrigin, false, true},
        {"on the top-right corner", ViewOrigin + Point(ViewSize.width, ViewSize.height), false, true},
        {"left of the view", ViewOrigin + Point(-1, 100), false, false},
        {"above the view", ViewOrigin + Point(100, ViewSize.height + 1), false, false},
        {"in the container beyond the view", ViewOrigin + Point(600, 100), false, false},
        {"inside a hidden view", InView, true, false},
    };
    view->setDirection(ScrollDirection::Both);
    for (const Case& c : cases) {
        // Undoes the drag of the previous case, so that any difference from Middle comes from this
        // one.
        view->setContentOffset(Middle);
        view->setVisible(!c.hidden);
        press(c.at);
        EXPECT_EQ(view->isDragging(), c.claimed) << c.label;
        move(c.at + Point(-10, -10));
        EXPECT_EQ(view->getContentOffset() != Middle, c.claimed) << c.label;
        release(c.at + Point(-10, -10));
    }
}

TEST_F(ScrollViewTest, AViewInsideAHiddenParentClaimsNothing) {
    Node* parent = Node::create();
    view->removeFromParent(false);
    parent->addChild(view);
    scene()->addChild(parent);
    // The view itself stays visible; a hidden ancestor alone must keep it from taking touches.
    parent->setVisible(false);
    press(InView);
    EXPECT_FALSE(view->isDragging());
}

TEST_F(ScrollViewTest, TouchesGoOnToHandlersBehindUnlessTheViewSwallows) {
    // Claims each touch it is offered and counts it, so the count shows which touches got past the
    // view.
    class Behind : public Layer {
    public:
        bool onTouchBegan(Touch&) override {
            ++began;
            return true;
        }
        int began = 0;
    };
    auto* behind = new Behind();
    behind->init();
    behind->autorelease();
    scene()->addChild(behind);
    // Order 1 without swallowing. The view's default order comes before it, and lower numbers are
    // asked first.
    Director::get()->touches().add(behind, 1, false);

    press(InView);
    release(InView);
    EXPECT_EQ(behind->began, 1) << "by default the view claims without swallowing";
    view->setSwallowsTouches(true);
    press(InView);
    release(InView);
    EXPECT_EQ(behind->began, 1);
    // Now the view comes after the other handler, so its swallowing no longer hides the touch from
    // that handler.
    view->setTouchOrder(2);
    press(InView);
    release(InView);
    EXPECT_EQ(behind->began, 2) << "a handler of lower priority is asked first";
}

TEST_F(ScrollViewTest, OffsetRangeFollowsContainerSizeAndZoom) {
    EXPECT_EQ(view->minContainerOffset(), Point(-800, -600));
    EXPECT_EQ(view->maxContainerOffset(), Point(0, 0));
    view->setZoom(2);
    // Zoom scales the container: 400 - 2 × 1200 = -2000 and 300 - 2 × 900 = -1500.
    EXPECT_EQ(view->minContainerOffset(), Point(-2000, -1500));
    view->setContainerSize({100, 100});
    // At zoom 2 the content is 200 × 200. 400 - 200 would give a positive minimum, so the range
    // closes to 0 instead.
    EXPECT_EQ(view->minContainerOffset(), Point(0, 0)) << "content smaller than the view does not scroll";
    // Resizing the container does not count as a zoom.
    EXPECT_EQ(listener.zooms, std::vector<float>{2});
}

TEST_F(ScrollViewTest, NonBounceableViewHoldsTheContentAtItsBounds) {
    view->setBounces(false);
    view->setDirection(ScrollDirection::Both);
    press(InView);
    // The offset starts at 0, its maximum, so a drag to the right or up has nowhere to go.
    move(InView + Point(50, 50));
    EXPECT_EQ(view->getContentOffset(), Point(0, 0));
    move(InView + Point(-2000, -2000));
    EXPECT_EQ(view->getContentOffset(), Point(-800, -600));
    release(InView + Point(-2000, -2000));
    // Offsets set by code are held too, each axis on its own: 300 becomes 0 and -5000 becomes
    // -600.
    view->setContentOffset({300, -5000});
    EXPECT_EQ(view->getContentOffset(), Point(0, -600));
}

TEST_F(ScrollViewTest, BounceableContentDraggedPastItsBoundsComesBack) {
    view->setDirection(ScrollDirection::Horizontal);
    press(InView);
    move(InView + Point(60, 0));
    EXPECT_EQ(view->getContentOffset(), Point(60, 0)) << "the finger may pull the content past its bound";
    // A resting finger leaves no speed, so after the release only the pull back to the bound moves
    // the content.
    frames(5);
    release(InView + Point(60, 0));
    frames(30);
    EXPECT_EQ(view->getContentOffset(), Point(0, 0));
    // The way back is reported as well, down to its last step.
    EXPECT_EQ(listener.offsets.back(), Point(0, 0));
}

TEST_F(ScrollViewTest, ContentThrownPastItsBoundsSettlesExactlyOnTheBound) {
    view->setDirection(ScrollDirection::Horizontal);
    view->setContentOffset({-700, 0});
    // Three moves of 30 take the offset from -700 to -790, still in range, so it is the coasting
    // that crosses -800.
    swipe(InView, {-30, 0}, 3);
    // Two seconds, enough for the flight and the return to the bound.
    frames(120);
    EXPECT_FALSE(view->isScheduled(ScrollView::InertiaKey));
    EXPECT_FALSE(view->isAnimatingOffset());
    EXPECT_EQ(view->getContentOffset(), Point(-800, 0));
}

TEST_F(ScrollViewTest, ThrownContentFliesAtMostAQuarterOfTheViewPastItsBound) {
    view->setDirection(ScrollDirection::Horizontal);
    view->setContentOffset({-600, 0});
    // Released near -720 at 40 points a frame, fast enough to overshoot -800 clearly.
    swipe(InView, {-40, 0}, 3);
    frames(120);
    float farthest = 0;
    for (Point offset : listener.offsets) {
        // Offsets are negative to the left, so the minimum is the farthest point reached.
        farthest = std::min(farthest, offset.x);
    }
    EXPECT_LT(farthest, -800) << "a bounceable view lets thrown content pass its bound";
    // A quarter of the 400-point width is 100, so no reported offset may fall below -900.
    EXPECT_GE(farthest, -800 - ViewSize.width / 4);
    EXPECT_EQ(view->getContentOffset(), Point(-800, 0));
}

TEST_F(ScrollViewTest, NonBounceableThrownContentStopsAtItsBound) {
    view->setBounces(false);
    view->setDirection(ScrollDirection::Horizontal);
    view->setContentOffset({-700, 0});
    swipe(InView, {-30, 0}, 3);
    frames(120);
    // Looks at every reported offset, since a brief overshoot would not show in the final
    // position.
    for (Point offset : listener.offsets) {
        EXPECT_GE(offset.x, -800);
    }
    EXPECT_EQ(view->getContentOffset(), Point(-800, 0));
    EXPECT_FALSE(view->isScheduled(ScrollView::InertiaKey));
}

// The paged use: on release the subclass cancels the view's callbacks and animates to a page of its own
// choosing, even one past the container's bounds.
class SnappingView : public ScrollView {
public:
    void onTouchEnded(Touch& touch) override {
        // The base call comes first so that any inertia it schedules is there to be cancelled. The
        // new animation starts after unscheduleAll(), out of reach of that cancel.
        ScrollView::onTouchEnded(touch);
        offsetAtRelease = getContentOffset();
        unscheduleAll();
        scrollToOffset({-1340, 0}, 0.25f);
    }
    Point offsetAtRelease;
};

TEST_F(ScrollViewTest, ASubclassCanReplaceTheInertiaWithItsOwnAnimation) {
    auto* snapping = new SnappingView();
    ASSERT_TRUE(snapping->init());
    snapping->autorelease();
    snapping->setDirection(ScrollDirection::Horizontal);
    snapping->setContainerSize(Director::get()->visibleSize());
    // Takes the fixture's view out of the scene, leaving the touches to the subclass.
    view->removeFromParent();
    scene()->addChild(snapping);
    press({700, 300});
    move({600, 300});
    move({450, 300});
    release({450, 300});
    // The finger went from 700 to 450, hence -250, read before the subclass starts its own
    // animation.
    EXPECT_EQ(snapping->offsetAtRelease, Point(-250, 0)) << "release itself does not move the content";
    // 15 frames are the 0.25 s of the subclass's animation.
    frames(15);
    EXPECT_EQ(snapping->getContentOffset(), Point(-1340, 0));
    frames(30);
    EXPECT_EQ(snapping->getContentOffset(), Point(-1340, 0)) << "no inertia and no pull back into bounds";
}

TEST_F(ScrollViewTest, ATapNeverMovesTheContent) {
    view->setContentOffset({-2000, 0}); // far outside the bounds, as a paged view puts it
    press(InView);
    release(InView);
    // Half a second in which a pull back to -800 would show. Without a move, a release starts no
    // settling even out of bounds.
    frames(30);
    EXPECT_EQ(view->getContentOffset(), Point(-2000, 0));
    EXPECT_FALSE(view->isTouchMoved());
}

TEST_F(ScrollViewTest, UnusableValuesAreIgnoredWithALogLine) {
    PlatformLogRecorder log;
    view->setContentOffset(Middle);
    view->scrollToOffset({std::nanf(""), 0}, 1);
    view->scrollToOffset({0, 0}, std::numeric_limits<float>::infinity());
    view->setZoom(0);
    view->setViewSize({-5, 10});
    view->setContainer(nullptr);
    // Gives an animation wrongly started by the rejected calls time to move the content.
    frames(2);
    // One line each for the NaN offset, the infinite duration, the zero zoom, the negative size
    // and the null container.
    EXPECT_EQ(log.problems().size(), 5u);
    EXPECT_EQ(view->getContentOffset(), Middle);
    EXPECT_EQ(view->zoom(), 1);
    EXPECT_EQ(view->getViewSize(), ViewSize);
    EXPECT_NE(view->getContainer(), nullptr);
    // A negative duration, unlike an infinite one, is accepted and takes effect without a frame.
    view->scrollToOffset({-10, -10}, -1);
    EXPECT_EQ(view->getContentOffset(), Point(-10, -10)) << "no time left: moved at once";
}

TEST_F(ScrollViewTest, DrawingIsClippedToTheViewRectangle) {
    using namespace rendertest;
    std::unique_ptr<SdlRenderer> renderer = SdlRenderer::createOffscreen(1340, 640);
    ASSERT_NE(renderer, nullptr);
    Director::get()->setRenderer(renderer.get());
    view->getContainer()->addChild(ColorLayer::create(Red, ContainerSize.width, ContainerSize.height));
    // The red layer now reaches past the view on all four sides, so black outside the rectangle
    // can only come from clipping.
    view->setContentOffset({-100, -100});
    Director::get()->drawScene();
    Picture picture(*renderer);
    // Detached before the local renderer is destroyed at the end of the test, because TearDown
    // still uses the Director after that.
    Director::get()->setRenderer(nullptr);
    // The points lie one point inside two opposite corners, then one point beyond the left, right
    // and top edges.
    EXPECT_TRUE(near(picture.atPoint(ViewOrigin.x + 1, ViewOrigin.y + 1), Red));
    EXPECT_TRUE(
        near(picture.atPoint(ViewOrigin.x + ViewSize.width - 1, ViewOrigin.y + ViewSize.height - 1), Red));
    EXPECT_TRUE(near(picture.atPoint(ViewOrigin.x - 1, ViewOrigin.y + 10), Black));
    EXPECT_TRUE(near(picture.atPoint(ViewOrigin.x + ViewSize.width + 1, ViewOrigin.y + 10), Black));
    EXPECT_TRUE(near(picture.atPoint(ViewOrigin.x + 10, ViewOrigin.y + ViewSize.height + 1), Black));
}

} // namespace
