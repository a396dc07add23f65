#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Action;
class Renderer;
class Touch;
class NodeWriter;
struct Acceleration;

// The scene-graph node. Coordinates are design points, origin bottom left, y up; positive rotation
// turns clockwise on screen. A node's position is where its anchor point sits in its parent.
class Node : public Ref {
public:
    static Node* create();
    ~Node() override;
    virtual bool init() { return true; }

    // Transform and look.
    void setPosition(Point position);
    void setPosition(float x, float y) { setPosition(Point(x, y)); }
    Point getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setAnchorPoint(Point anchor);
    Point getAnchorPoint() const { return anchor_; }
    virtual void setContentSize(Size size);
    Size getContentSize() const { return contentSize_; }
    void setScale(float scale);
    void setScaleX(float scale);
    void setScaleY(float scale);
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    void setRotation(float degrees);
    float getRotation() const { return rotation_; }
    void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }
    virtual void setOpacity(std::uint8_t opacity) { opacity_ = opacity; }
    std::uint8_t getOpacity() const { return opacity_; }
    virtual void setColor(Color3 color) { color_ = color; }
    Color3 getColor() const { return color_; }
    // Mirroring applies to the node's own picture, not to its children.
    void setFlipX(bool flip) { flipX_ = flip; }
    void setFlipY(bool flip) { flipY_ = flip; }
    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }
    int getZOrder() const { return zOrder_; }
    void setZOrder(int z);

    // Children, kept in drawing order: z-order, then insertion order.
    void addChild(Node* child);
    void addChild(Node* child, int zOrder);
    virtual void addChild(Node* child, int zOrder, int tag);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    void reorderChild(Node* child, int zOrder);
    Node* childWithTag(int tag) const;
    const std::vector<RefPtr<Node>>& getChildren() const;
    std::size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }

    // Coordinate conversion.
    Affine parentTransform() const;
    Affine worldTransform() const;
    Affine inverseWorldTransform() const { return worldTransform().inverted(); }
    Point toLocal(Point world) const;
    Point toWorld(Point local) const;
    Point anchorInPoints() const;
    // Bounds in the parent's space, following scale and rotation (drawing bounds, not the game's touch box).
    Rect boundingBox() const;

    // Life in the running scene. Overrides call the base first on enter, last on exit.
    virtual void onEnter();
    virtual void afterEnter();
    virtual void onExit();
    // Stops every action and timer of this node and its subtree.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // Actions.
    Action* run(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* actionWithTag(int tag) const;
    int runningActionCount() const;
    // A held node's actions and timers (its update included) stand still, and actions started on it wait,
    // while the rest of the scene runs; letting go resumes them where they stopped. Children are not held.
    void setHeld(bool held) { held_ = held; }
    bool isHeld() const { return held_; }

    // Scheduling. Callbacks run only while the node is in the running scene and the director is not paused.
    void startUpdate();
    void stopUpdate();
    virtual void update(float) {}
    // Scheduling a key that is already scheduled changes its interval without restarting its wait.
    void schedule(const std::string& key, std::function<void(float)> callback, float interval = 0);
    void scheduleOnce(const std::string& key, std::function<void(float)> callback, float delay);
    void unschedule(const std::string& key);
    void unscheduleAll();
    bool isScheduled(const std::string& key) const;

    // Input, delivered by the dispatchers to nodes that registered with them.
    virtual bool onTouchBegan(Touch&) { return false; }
    virtual void onTouchMoved(Touch&) {}
    virtual void onTouchEnded(Touch&) {}
    virtual void onTouchCancelled(Touch&) {}
    virtual void onBackKey() {}
    virtual void onMenuKey() {}
    virtual void onAcceleration(const Acceleration&) {}

    // Drawing: visit draws the subtree (negative z-orders before the node, the rest after).
    virtual void visit(Renderer& renderer, const Affine& parentToWorld);
    virtual void draw(Renderer&, const Affine&) {}

    // Description for scene dumps; subclasses add their own fields (a sprite's frame, a label's text).
    std::string className() const;
    virtual void describe(NodeWriter& out) const;

    // Internal to the engine: the per-node action list the action manager drives.
    std::vector<RefPtr<Action>>& actionList() { return actions_; }
    bool inActionManager = false;

    Node();

protected:
    void setParent(Node* parent) { parent_ = parent; }

private:
    void sortChildren() const;
    void detachChild(Node* child, bool cleanup);

    Point position_;
    Point anchor_;
    Size contentSize_;
    float scaleX_ = 1;
    float scaleY_ = 1;
    float rotation_ = 0;
    bool visible_ = true;
    std::uint8_t opacity_ = 255;
    Color3 color_;
    bool flipX_ = false;
    bool flipY_ = false;
    int tag_ = -1;
    void* userData_ = nullptr;
    int zOrder_ = 0;
    unsigned long orderOfArrival_ = 0;
    bool running_ = false;
    bool held_ = false;
    Node* parent_ = nullptr;
    mutable std::vector<RefPtr<Node>> children_;
    mutable bool childrenSorted_ = true;
    std::vector<RefPtr<Action>> actions_;
};

} // namespace engine
