#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"

#include <string>

namespace engine {

class Action;
class ScrollViewListener;

enum class ScrollDirection { Horizontal = 0, Vertical = 1, Both = 2 };

// A clipped window onto a container node that the player drags. The content offset is the container's
// position inside the view; offsets run from minContainerOffset() (content scrolled to its far end) to
// maxContainerOffset() (0, 0). A bounceable view lets the content go past those bounds while it is dragged
// or thrown and brings it back afterwards; one that is not stops it at the bounds.
//
// After a drag the content coasts on: the inertia is a per-frame callback of the view under InertiaKey,
// so unscheduling that key (or every callback of the view) stops it where it is.
class ScrollView : public Layer {
public:
    static constexpr const char* InertiaKey = "inertia";

    static ScrollView* create();
    static ScrollView* create(Size viewSize, Node* container = nullptr);
    ScrollView();
    ~ScrollView() override;
    bool init() override;
    bool init(Size viewSize, Node* container);

    // The visible rectangle, from the view's origin; it is also the view's content size.
    void setViewSize(Size size);
    Size getViewSize() const { return getContentSize(); }

    // The scrolled node, anchored at its bottom-left corner; its content size sets the scroll range.
    Node* getContainer() const { return container_.get(); }
    void setContainer(Node* container);
    void setContainerSize(Size size);
    Size getContainerSize() const;

    virtual void setDirection(ScrollDirection direction) { direction_ = direction; }
    ScrollDirection getDirection() const { return direction_; }

    Point getContentOffset() const;
    // Moves at once (ending any motion in progress), or animated over a short time.
    void setContentOffset(Point offset, bool animated = false);
    // Animated with an action on the container; the listener hears every step. A duration of 0 moves at once.
    void scrollToOffset(Point offset, float seconds);
    bool isAnimatingOffset() const;
    Point minContainerOffset() const;
    Point maxContainerOffset() const { return Point(); }

    void setBounces(bool bounceable) { bounceable_ = bounceable; }

    // The container's scale. Only set from code: there is no pinch.
    void setZoom(float scale);
    float zoom() const;

    void setListener(ScrollViewListener* listener) { listener_ = listener; }
    ScrollViewListener* listener() const { return listener_; }

    // Between a claimed touch-began and its end.
    bool isDragging() const { return dragging_; }
    // Whether the current (or last) touch has dragged the content.
    bool isTouchMoved() const { return touchMoved_; }

    // Touch registration while the view runs: priority 0 and not swallowing unless set otherwise.
    void setTouchOrder(int priority);
    void setSwallowsTouches(bool swallows);

    void onEnter() override;
    void onExit() override;
    // Subclasses that override these call them to keep the dragging.
    bool onTouchBegan(Touch& touch) override;
    void onTouchMoved(Touch& touch) override;
    void onTouchEnded(Touch& touch) override;
    void onTouchCancelled(Touch& touch) override;

    void visit(Renderer& renderer, const Affine& parentToWorld) override;

private:
    bool claims(const Touch& touch) const;
    Point alongDirection(Point delta) const;
    Point clamped(Point offset) const;
    void moveContainer(Point offset);
    void reportScroll();
    void stopOffsetAnimation();
    void stopMotion();
    void startInertia();
    void stepInertia(float dt);
    bool beyondBounceMargin(Point offset) const;
    void relocate();
    void updateTouchRegistration();

    RefPtr<Node> container_;
    RefPtr<Action> offsetAnimation_;
    ScrollViewListener* listener_ = nullptr;
    ScrollDirection direction_ = ScrollDirection::Both;
    bool bounceable_ = true;
    bool dragging_ = false;
    bool touchMoved_ = false;
    bool relocateOnRelease_ = false;
    int touchId_ = 0;
    Point reportedOffset_;
    // Movement in the last frame the finger moved, and that frame: the speed the content is thrown with.
    Point throwStep_;
    long throwFrame_ = 0;
    Point inertiaStep_;
    int touchPriority_ = 0;
    bool swallowsTouches_ = false;
};

} // namespace engine
