/*
 * Scrolls a container node inside a clipped view; the container's position is the content offset.
 * Dragging moves it directly, and lifting the finger either throws it, with stepInertia() running
 * each frame, or lets relocate() slide it back inside its bounds. Animated scrolls run as an
 * action on the container that reports back here. Setting an offset or starting an animation first
 * stops whatever motion is under way, so that two sources do not fight over the position.
 * reportScroll() compares with the last reported offset, so the listener hears only real changes.
 */
#include "engine/ui/ScrollView.h"

#include "engine/app/Stage.h"
#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/render/Renderer.h"
#include "engine/ui/ScrollViewListener.h"
#include "ui/ContentOffsetMove.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The inertia is tuned in steps of a 60 Hz frame and scaled to the real frame time.
constexpr float StepsPerSecond = 60;
// Share of the throw speed kept from one step to the next, inside the bounds and past them.
constexpr float Deceleration = 0.95f;
constexpr float BounceDeceleration = 0.7f;
// Points per step below which the content stops coasting.
constexpr float StopSpeed = 1;
// A finger that rested longer than this (in frames) before lifting throws nothing.
constexpr long RestFrames = 2;
// How far past its bounds thrown content may fly, as a share of the view size.
constexpr float BounceMargin = 0.2f;
// Seconds for content to slide back inside its bounds, and for an animated setContentOffset().
constexpr float RelocateSeconds = 0.15f;
constexpr float AnimatedSetSeconds = 0.15f;

bool shownOnScreen(const Node* node) {
    for (; node; node = node->getParent()) {
        if (!node->isVisible()) {
            return false;
        }
    }
    return true;
}

// NaN differs even from itself, so an offset holding one would look like a change to
// reportScroll() every time.
bool isFinite(Point p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// The clip rectangle in surface pixels covering the view rectangle, whatever the view's transform.
Rect pixelBounds(const Affine& toSurface, Size size) {
    // All four corners are needed because a turned or mirrored view can have any of them
    // outermost. A 100x50 view turned by a quarter gives a rectangle 50 wide and 100 high; at a
    // slant the result is the box around it.
    Point corners[4] = {toSurface.apply({0, 0}), toSurface.apply({size.width, 0}),
                        toSurface.apply({size.width, size.height}), toSurface.apply({0, size.height})};
    float left = corners[0].x, right = corners[0].x, top = corners[0].y, bottom = corners[0].y;
    for (Point corner : corners) {
        left = std::min(left, corner.x);
        right = std::max(right, corner.x);
        top = std::min(top, corner.y);
        bottom = std::max(bottom, corner.y);
    }
    return Rect(left, top, right - left, bottom - top);
}

} // namespace

ScrollView* ScrollView::create() {
    return makeAutoreleased<ScrollView>();
}

ScrollView* ScrollView::create(Size viewSize, Node* container) {
    return makeAutoreleased<ScrollView>(viewSize, container);
}

ScrollView::ScrollView() = default;

// The animation reports to this view; it must not outlive it on a container that someone else keeps.
ScrollView::~ScrollView() {
    stopOffsetAnimation();
}

bool ScrollView::init() {
    return init(Stage::visibleSize(), nullptr);
}

bool ScrollView::init(Size viewSize, Node* container) {
    if (!Layer::init()) {
        return false;
    }
    setAnchorPoint(Point());
    setViewSize(viewSize);
    // A null container becomes an empty node, as the other methods use container_ without checking
    // it.
    setContainer(container ? container : Node::create());
    return true;
}

void ScrollView::setViewSize(Size size) {
    // Written as a negated test so that NaN, which fails every comparison, is rejected along with
    // negative sizes. Zero is allowed.
    if (!(size.width >= 0 && size.height >= 0 && std::isfinite(size.width) && std::isfinite(size.height))) {
        Log::warning(Log::format("ScrollView: view size %gx%g ignored", static_cast<double>(size.width),
                                 static_cast<double>(size.height)));
        return;
    }
    setContentSize(size);
}

void ScrollView::setContainer(Node* container) {
    if (!container) {
        Log::warning("ScrollView: a null container was given; the current one stays");
        return;
    }
    if (container == container_.get()) {
        return;
    }
    // Must come before container_ changes: the animation is stopped on the node container_ points
    // to.
    stopMotion();
    // Keeps the old container alive until it has been removed, as the next line lets go of it.
    RefPtr<Node> old = container_;
    container_ = container;
    if (old) {
        removeChild(old, true);
    }
    // The new container may still hang under another parent.
    container->removeFromParent(false);
    container->setAnchorPoint(Point());
    addChild(container);
    // Taking over the new position as already reported means the swap itself is not announced as a
    // scroll.
    reportedOffset_ = container->getPosition();
}

void ScrollView::setContainerSize(Size size) {
    container_->setContentSize(size);
}

Size ScrollView::getContainerSize() const {
    return container_->getContentSize();
}

Point ScrollView::getContentOffset() const {
    return container_->getPosition();
}

void ScrollView::setContentOffset(Point offset, bool animated) {
    if (animated) {
        scrollToOffset(offset, AnimatedSetSeconds);
        return;
    }
    if (!isFinite(offset)) {
        Log::warning("ScrollView: a content offset that is not a number was ignored");
        return;
    }
    stopMotion();
    // With bounce on, an offset past the bounds is taken as given, and nothing here pulls it back.
    moveContainer(bounceable_ ? offset : clamped(offset));
}

void ScrollView::scrollToOffset(Point offset, float seconds) {
    if (!isFinite(offset) || !std::isfinite(seconds)) {
        Log::warning("ScrollView: an animated scroll that is not a number was ignored");
        return;
    }
    // No time to animate in, so it is set at once; passing false keeps the two methods from
    // calling each other forever.
    if (seconds <= 0) {
        setContentOffset(offset, false);
        return;
    }
    stopMotion();
    Point target = bounceable_ ? offset : clamped(offset);
    // The action moves the container itself, so its callback only has to report. It holds a bare
    // this, which is why the destructor stops it.
    offsetAnimation_ = ContentOffsetMove::create(seconds, target, [this] { reportScroll(); });
    container_->run(offsetAnimation_);
}

bool ScrollView::isAnimatingOffset() const {
    // offsetAnimation_ is not cleared when a move ends by itself, so the pointer alone does not
    // prove that one is running.
    return offsetAnimation_ && offsetAnimation_->getTarget();
}

Point ScrollView::minContainerOffset() const {
    Size view = getViewSize();
    Size content = getContainerSize();
    // The lowest offset still showing content up to the far edge. A view 300 wide over content 500
    // wide at scale 2 gives 300 - 1000 = -700; content narrower than the view gives 0.
    return Point(std::min(0.0f, view.width - content.width * container_->getScaleX()),
                 std::min(0.0f, view.height - content.height * container_->getScaleY()));
}

void ScrollView::setZoom(float scale) {
    if (!(scale > 0) || !std::isfinite(scale)) {
        Log::warning(Log::format("ScrollView: zoom scale %g ignored", static_cast<double>(scale)));
        return;
    }
    container_->setScale(scale);
    // The scale has just moved the lower bound. In a view 300 wide over content 500 wide, going
    // from scale 2 to 1 raises it from -700 to -200, so an offset of -600 becomes -200. The
    // listener hears of that scroll before the zoom.
    if (!bounceable_) {
        moveContainer(clamped(getContentOffset()));
    }
    if (listener_) {
        listener_->scrollViewDidZoom(this);
    }
}

float ScrollView::zoom() const {
    return container_->getScaleX();
}

void ScrollView::setTouchOrder(int priority) {
    touchPriority_ = priority;
    updateTouchRegistration();
}

void ScrollView::setSwallowsTouches(bool swallows) {
    swallowsTouches_ = swallows;
    updateTouchRegistration();
}

void ScrollView::updateTouchRegistration() {
    // Outside a running scene the new values are just stored; onEnter() registers with them.
    if (!isRunning()) {
        return;
    }
    unregisterTouches();
    registerTouches(touchPriority_, swallowsTouches_);
}

void ScrollView::onEnter() {
    Layer::onEnter();
    registerTouches(touchPriority_, swallowsTouches_);
}

void ScrollView::onExit() {
    // A drag cut off by leaving would otherwise make claims() refuse later touches.
    dragging_ = false;
    Layer::onExit();
}

bool ScrollView::claims(const Touch& touch) const {
    if (dragging_ || !isRunning() || !shownOnScreen(this)) {
        return false;
    }
    Size view = getViewSize();
    return Rect(0, 0, view.width, view.height).contains(toLocal(touch.getLocation()));
}

bool ScrollView::onTouchBegan(Touch& touch) {
    if (!claims(touch)) {
        return false;
    }
    dragging_ = true;
    touchMoved_ = false;
    touchId_ = touch.getId();
    throwStep_ = Point();
    // A finger on coasting content stops it; if it lifts without dragging, the content still has to settle.
    relocateOnRelease_ = isScheduled(InertiaKey);
    unschedule(InertiaKey);
    return true;
}

void ScrollView::onTouchMoved(Touch& touch) {
    if (!dragging_ || touch.getId() != touchId_) {
        return;
    }
    // Both points are converted before subtracting, so the content follows the finger even when
    // the view is scaled or turned.
    Point step = alongDirection(toLocal(touch.getLocation()) - toLocal(touch.getPreviousLocation()));
    if (step == Point()) {
        return;
    }
    touchMoved_ = true;
    long frame = Stage::frameCount();
    // Adds up the moves within one frame and starts afresh in the next: moves of 3 and 4 in the
    // same frame make a throw of 7.
    throwStep_ = frame == throwFrame_ ? throwStep_ + step : step;
    throwFrame_ = frame;
    Point next = getContentOffset() + step;
    moveContainer(bounceable_ ? next : clamped(next));
}

void ScrollView::onTouchEnded(Touch& touch) {
    if (!dragging_ || touch.getId() != touchId_) {
        return;
    }
    dragging_ = false;
    // If the last move came in frame 100, lifting in frame 102 still throws, but in frame 103 it
    // does not.
    bool thrown = touchMoved_ && throwStep_ != Point() && Stage::frameCount() - throwFrame_ <= RestFrames;
    if (thrown) {
        startInertia();
    } else if (touchMoved_ || relocateOnRelease_) {
        relocate();
    }
}

void ScrollView::onTouchCancelled(Touch& touch) {
    if (!dragging_ || touch.getId() != touchId_) {
        return;
    }
    dragging_ = false;
    // A cancelled touch never throws; the content only settles back inside its bounds.
    if (touchMoved_ || relocateOnRelease_) {
        relocate();
    }
}

Point ScrollView::alongDirection(Point delta) const {
    switch (direction_) {
    case ScrollDirection::Horizontal:
        return Point(delta.x, 0);
    case ScrollDirection::Vertical:
        return Point(0, delta.y);
    case ScrollDirection::Both:
        break;
    }
    return delta;
}

// Only the scrolling axes are held to the bounds: the other one stays wherever the code put it.
Point ScrollView::clamped(Point offset) const {
    Point low = minContainerOffset();
    Point high = maxContainerOffset();
    if (direction_ != ScrollDirection::Vertical) {
        offset.x = std::clamp(offset.x, low.x, high.x);
    }
    if (direction_ != ScrollDirection::Horizontal) {
        offset.y = std::clamp(offset.y, low.y, high.y);
    }
    return offset;
}

void ScrollView::moveContainer(Point offset) {
    container_->setPosition(offset);
    reportScroll();
}

void ScrollView::reportScroll() {
    Point now = getContentOffset();
    if (now == reportedOffset_) {
        return;
    }
    // Stored before the listener is called, so a listener that moves the content again is compared
    // with the newest offset.
    reportedOffset_ = now;
    if (listener_) {
        listener_->scrollViewDidScroll(this);
    }
}

void ScrollView::stopOffsetAnimation() {
    if (offsetAnimation_ && container_) {
        container_->stopAction(offsetAnimation_);
    }
    offsetAnimation_.reset();
}

void ScrollView::stopMotion() {
    stopOffsetAnimation();
    unschedule(InertiaKey);
}

void ScrollView::startInertia() {
    inertiaStep_ = throwStep_;
    schedule(InertiaKey, [this](float dt) { stepInertia(dt); });
}

void ScrollView::stepInertia(float dt) {
    // moveContainer() calls the listener, which may let go of this view in the middle of the step.
    RefPtr<Node> keepAlive(this);
    // A frame of 1/30 s counts as 2 steps. A negative or non-finite time counts as none.
    float steps = std::isfinite(dt) ? std::max(0.0f, dt * StepsPerSecond) : 0;
    Point next = getContentOffset() + inertiaStep_ * steps;
    if (!bounceable_) {
        Point inside = clamped(next);
        // Without bounce, the axis that hit its bound loses its speed while the other coasts on.
        inertiaStep_ =
            Point(inside.x == next.x ? inertiaStep_.x : 0, inside.y == next.y ? inertiaStep_.y : 0);
        next = inside;
    }
    moveContainer(next);
    bool outside = clamped(next) != next;
    // Raising to the number of steps makes the slowdown independent of frame rate: over 2 steps a
    // speed of 10 becomes 10 x 0.95 x 0.95 = 9.025. Inside the bounds, a throw of 10 falls below
    // StopSpeed after 45 steps.
    inertiaStep_ = inertiaStep_ * std::pow(outside ? BounceDeceleration : Deceleration, steps);
    if (std::hypot(inertiaStep_.x, inertiaStep_.y) < StopSpeed || beyondBounceMargin(next)) {
        unschedule(InertiaKey);
        relocate();
    }
}

bool ScrollView::beyondBounceMargin(Point offset) const {
    Size view = getViewSize();
    Point inside = clamped(offset);
    // In a view 300 wide, content may fly 60 points past a bound. An axis that does not scroll is
    // left alone by clamped(), so its difference is 0.
    return std::abs(offset.x - inside.x) > view.width * BounceMargin ||
           std::abs(offset.y - inside.y) > view.height * BounceMargin;
}

void ScrollView::relocate() {
    Point inside = clamped(getContentOffset());
    // Content already inside its bounds starts no animation.
    if (inside != getContentOffset()) {
        scrollToOffset(inside, RelocateSeconds);
    }
}

void ScrollView::visit(Renderer& renderer, const Affine& parentToWorld) {
    // Returning before pushClip() keeps pushes and pops paired.
    if (!isVisible()) {
        return;
    }
    renderer.pushClip(pixelBounds(parentToWorld * parentTransform(), getViewSize()));
    Layer::visit(renderer, parentToWorld);
    renderer.popClip();
}

} // namespace engine
