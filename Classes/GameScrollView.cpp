/*
 * Makes a scrolling view come to rest on whole pages. createContainer lays the pages out and has
 * the delegate fill them; after that a touch records where the content stood, and its end becomes
 * either a tap report or a snap through scrollToPage. curPage names the page being headed for and
 * changes as a slide starts, while the delegate's end notice waits on a timer as long as the
 * slide. A touch landing during a slide takes its own path, because the offset is then moving by
 * itself. setDirection must come before createContainer, which places the pages by it.
 */
#include "GameScrollView.h"

#include "GameScrollViewDelegate.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/scene/Layer.h"

#include <algorithm>
#include <cmath>
#include <limits>

using engine::Log;
using engine::Point;

namespace {
// |trunc(value / trunc(length))|, kept inside int for any value a drag can produce.
int wholePages(float value, float length) {
    float whole = std::trunc(length);
    // Written as a negated test so that a NaN length also gives 0, along with lengths under one
    // point.
    if (!(whole >= 1) || !std::isfinite(value)) {
        return 0;
    }
    // The sign is dropped because horizontal page offsets run negative: -1700 over a length of
    // 800.5 becomes -1700 / 800, cut to -2, so page 2.
    float pages = std::fabs(std::trunc(value / whole));
    return pages >= static_cast<float>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                        : static_cast<int>(pages);
}

int truncated(float value) {
    // The largest int rounds up when turned into a float and would no longer fit an int; half of
    // it leaves room.
    constexpr float limit = static_cast<float>(std::numeric_limits<int>::max() / 2);
    return std::isfinite(value) ? static_cast<int>(std::clamp(std::trunc(value), -limit, limit)) : 0;
}

// Width and height are taken separately: children of 300 x 50 and 100 x 200 give 300 x 200. Their
// positions play no part.
engine::Size largestChild(const engine::Node* node) {
    engine::Size largest;
    for (const engine::Node* child : node->getChildren()) {
        largest.width = std::max(largest.width, child->getContentSize().width);
        largest.height = std::max(largest.height, child->getContentSize().height);
    }
    return largest;
}
} // namespace

GameScrollView* GameScrollView::create() {
    return engine::makeAutoreleased<GameScrollView>();
}

bool GameScrollView::init() {
    if (!engine::ScrollView::init()) {
        return false;
    }
    adjustSpeed = DefaultAdjustSpeed;
    directionSet = false;
    curPage = 0;
    return true;
}

void GameScrollView::setDirection(engine::ScrollDirection direction) {
    if (direction == engine::ScrollDirection::Both) {
        Log::error("GameScrollView: pages cannot scroll in both directions; treated as vertical");
    }
    // Both is still handed on; horizontal() is false for it, which is what makes the page sums
    // vertical.
    engine::ScrollView::setDirection(direction);
    directionSet = true;
}

bool GameScrollView::createContainer(GameScrollViewDelegate* delegate, int count, engine::Size size) {
    if (!directionSet) {
        Log::error("must call setDirection first!!!");
    }
    pageCount = std::max(0, count);
    pageSize = size;
    setListener(delegate);

    engine::Layer* container = engine::Layer::create();
    engine::Size visible = engine::Director::get()->visibleSize();
    for (int i = 0; i < pageCount; ++i) {
        engine::Node* page = engine::Node::create();
        if (delegate) {
            delegate->scrollViewInitPage(this, page, i);
        }
        // A page's origin sits at the screen centre while that page is shown.
        page->setPosition(horizontal() ? Point(visible.width / 2 + i * size.width, visible.height / 2)
                                       : Point(visible.width / 2, visible.height / 2 - i * size.height));
        page->setContentSize(largestChild(page));
        // The index doubles as the tag, which is how getPage finds the page again.
        container->addChild(page, 0, i);
    }
    // The scroll range covers every page.
    container->setContentSize(horizontal() ? engine::Size(size.width * pageCount, size.height)
                                           : engine::Size(size.width, size.height * pageCount));
    setContainer(container);
    return true;
}

engine::Node* GameScrollView::getPage(int index) const {
    return getContainer()->childWithTag(index);
}

GameScrollViewDelegate* GameScrollView::pageDelegate() const {
    // The listener may be null or of a type that is no page delegate; both give null here, and
    // callers then skip the report.
    return dynamic_cast<GameScrollViewDelegate*>(listener());
}

Point GameScrollView::offsetOfPage(int page) const {
    // With pages 800 wide, page 2 is shown at x -1600, the content having moved left. Vertical
    // pages are stacked downwards, so the content moves up and the offset is positive.
    return horizontal() ? Point(-pageSize.width * page, 0) : Point(0, pageSize.height * page);
}

int GameScrollView::pageAt(Point offset) const {
    return horizontal() ? wholePages(offset.x, pageSize.width) : wholePages(offset.y, pageSize.height);
}

int GameScrollView::pageAfterDrag(Point begin, Point end) const {
    return pageAfterShift(pageAt(begin), end - begin);
}

int GameScrollView::pageAfterShift(int page, Point shift) const {
    int delta = horizontal() ? truncated(shift.x) : truncated(shift.y);
    // A fifth of the view has to be passed, not just reached: a width of 800 gives 160, so a shift
    // of -160 stays and -161 turns to the next page.
    float threshold = (horizontal() ? getViewSize().width : getViewSize().height) / 5;
    // Content dragged left (or up) goes to the next page, whatever the distance.
    int forward = horizontal() ? (delta < -threshold  ? 1
                                  : delta > threshold ? -1
                                                      : 0)
                               : (delta < -threshold  ? -1
                                  : delta > threshold ? 1
                                                      : 0);
    long result = static_cast<long>(page) + forward;
    // The upper bound goes first, so a view with no pages gets -1 here and then 0 from the return.
    if (result >= pageCount) {
        result = pageCount - 1;
    }
    return result < 0 ? 0 : static_cast<int>(result);
}

void GameScrollView::adjustScrollView(Point begin, Point end) {
    scrollToPage(pageAfterDrag(begin, end));
}

void GameScrollView::scrollToPage(int page) {
    // A notice still owed for an earlier change of page must survive this snap, or the view could come
    // to rest on a new page without telling anyone.
    bool owed = isScheduled(ScrollEndKey);
    // This also drops the pending end notice, so owed has to be read before it.
    unscheduleAll();
    Point target = offsetOfPage(page);
    Point now = getContentOffset();
    // At the default speed a slide of 800 points takes 0.32 seconds.
    float duration = std::hypot(target.x - now.x, target.y - now.y) / adjustSpeed;
    scrollToOffset(target, duration);
    if (page != curPage || owed) {
        curPage = page;
        scheduleOnce(
            ScrollEndKey, [this](float delay) { onScrollEnd(delay); }, duration);
    }
}

void GameScrollView::setCurPage(int page) {
    // The delegate hears nothing of this jump, not even the scroll notice.
    engine::ScrollViewListener* heard = listener();
    setListener(nullptr);
    setContentOffset(offsetOfPage(page), false);
    setListener(heard);
    curPage = page;
}

void GameScrollView::scrollToPrePage() {
    if (curPage > 0) {
        scrollToPage(curPage - 1);
    }
}

void GameScrollView::scrollToNextPage() {
    if (curPage < pageCount - 1) {
        scrollToPage(curPage + 1);
    }
}

void GameScrollView::onScrollEnd(float) {
    if (GameScrollViewDelegate* delegate = pageDelegate()) {
        delegate->scrollViewScrollEnd(getPage(curPage), curPage);
    }
}

bool GameScrollView::onTouchBegan(engine::Touch& touch) {
    if (!engine::ScrollView::onTouchBegan(touch)) {
        return false;
    }
    beginOffset = getContentOffset();
    touchBeganInSlide = isAnimatingOffset();
    fingerShift = Point();
    return true;
}

void GameScrollView::onTouchMoved(engine::Touch& touch) {
    Point before = getContentOffset();
    engine::ScrollView::onTouchMoved(touch);
    // Adds just the change made during the base class's handling, so slide movement between two
    // touch events is left out.
    fingerShift = fingerShift + (getContentOffset() - before);
}

void GameScrollView::onTouchEnded(engine::Touch& touch) {
    Point touchPoint = touch.getLocation();
    engine::ScrollView::onTouchEnded(touch);
    if (touchBeganInSlide) {
        endTouchDuringSlide(touchPoint);
        return;
    }
    Point offset = getContentOffset();
    // Any change at all counts as a drag: one below the threshold snaps back to its page and is
    // not reported as a tap.
    if (offset != beginOffset) {
        adjustScrollView(beginOffset, offset);
        return;
    }
    reportTap(offset, touchPoint);
}

void GameScrollView::reportTap(Point offset, Point touchPoint) {
    int index = pageAt(offset);
    GameScrollViewDelegate* delegate = pageDelegate();
    engine::Node* page = getPage(index);
    if (delegate && page) {
        delegate->scrollViewClick(offset, touchPoint, page, index);
    }
}

// The offset moved under the finger by the slide itself, so it tells nothing of what the finger did:
// a finger that stayed put taps the page the view is heading to, one that dragged counts from there.
void GameScrollView::endTouchDuringSlide(Point touchPoint) {
    touchBeganInSlide = false;
    // The shift is a sum, so a drag that returns exactly to where it began counts as a tap.
    if (fingerShift != Point()) {
        scrollToPage(pageAfterShift(curPage, fingerShift));
        return;
    }
    GameScrollViewDelegate* delegate = pageDelegate();
    engine::Node* page = getPage(curPage);
    if (delegate && page) {
        delegate->scrollViewClick(getContentOffset(), touchPoint, page, curPage);
    }
}

void GameScrollView::onTouchCancelled(engine::Touch& touch) {
    engine::ScrollView::onTouchCancelled(touch);
    if (touchBeganInSlide) {
        touchBeganInSlide = false;
        scrollToPage(pageAfterShift(curPage, fingerShift));
        return;
    }
    // A cancelled touch is not reported as a tap; an unmoved one just snaps to the page it began
    // on.
    adjustScrollView(beginOffset, getContentOffset());
}
