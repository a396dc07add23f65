/*
 * The scene tree: each node owns its children, places them relative to itself and passes entering,
 * leaving, cleanup and drawing down to them. Adding or reordering a child only marks the list
 * unsorted; getChildren sorts it when it is next needed. Actions and scheduled callbacks live in
 * the Director's managers, with the node as their key, so cleanup and the destructor have to take
 * them out there. Transforms are worked out afresh from position, scale, rotation and anchor on
 * every call.
 */
#include "engine/scene/Node.h"

#include "engine/actions/Action.h"
#include "engine/app/Director.h"
#include "engine/scene/NodeWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>
#include <utility>

namespace engine {

namespace {
// One counter for all nodes, so arrival numbers never tie among siblings and a later one is always
// higher.
unsigned long nextArrival = 0;
constexpr float DegreesToRadians = 3.14159265358979323846f / 180.0f;
} // namespace

Node* Node::create() {
    return makeAutoreleased<Node>();
}

Node::Node() = default;

Node::~Node() {
    Director* director = Director::get();
    director->scheduler().unscheduleAll(this);
    if (inActionManager) {
        director->actions().forget(this);
    }
    for (auto& action : actions_) {
        if (action) {
            action->stop();
        }
    }
    // Children may outlive this node through other references, so their parent pointer must not be
    // left dangling.
    for (const RefPtr<Node>& child : children_) {
        child->setParent(nullptr);
    }
}

void Node::setPosition(Point position) {
    position_ = position;
}
void Node::setAnchorPoint(Point anchor) {
    anchor_ = anchor;
}
void Node::setContentSize(Size size) {
    contentSize_ = size;
}
void Node::setScale(float scale) {
    scaleX_ = scaleY_ = scale;
}
void Node::setScaleX(float scale) {
    scaleX_ = scale;
}
void Node::setScaleY(float scale) {
    scaleY_ = scale;
}
void Node::setRotation(float degrees) {
    rotation_ = degrees;
}

void Node::setZOrder(int z) {
    if (parent_) {
        // The parent has to learn of the change, or its list would stay marked as sorted with the
        // old order.
        parent_->reorderChild(this, z);
    } else {
        zOrder_ = z;
    }
}

void Node::addChild(Node* child) {
    // The child is read before the full overload can turn null away, hence the checks here.
    addChild(child, child ? child->zOrder_ : 0, child ? child->tag_ : -1);
}

void Node::addChild(Node* child, int zOrder) {
    addChild(child, zOrder, child ? child->tag_ : -1);
}

void Node::addChild(Node* child, int zOrder, int tag) {
    // A child that already has a parent is left where it is, without a message; it must be removed
    // there first.
    if (!child || child->parent_ || child == this) {
        return;
    }
    child->zOrder_ = zOrder;
    child->tag_ = tag;
    child->orderOfArrival_ = ++nextArrival;
    child->setParent(this);
    children_.emplace_back(child);
    childrenSorted_ = false;
    // A running parent brings the child in at once, its whole subtree through onEnter before any
    // afterEnter. Otherwise the child enters when the parent does.
    if (running_) {
        child->onEnter();
        child->afterEnter();
    }
}

void Node::detachChild(Node* child, bool cleanup) {
    // The child leaves while it still has its parent, so its onExit can still reach the tree.
    // Callers make sure that it is in children_.
    if (child->running_) {
        child->onExit();
    }
    if (cleanup) {
        child->cleanup();
    }
    child->setParent(nullptr);
    // The child may die with its slot: nothing of it is touched after the erase.
    children_.erase(std::find(children_.begin(), children_.end(), child));
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) {
        return;
    }
    detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    removeChild(childWithTag(tag), cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    while (!children_.empty()) {
        // Taking the last child first means the erase has no others to shift.
        detachChild(children_.back(), cleanup);
    }
}

void Node::removeFromParent(bool cleanup) {
    if (parent_) {
        parent_->removeChild(this, cleanup);
    }
}

void Node::reorderChild(Node* child, int zOrder) {
    if (!child || child->parent_ != this) {
        return;
    }
    child->zOrder_ = zOrder;
    // A fresh arrival number puts the child after its siblings of equal z, even when z stays the
    // same: with A and B both at 0, reorderChild(A, 0) makes A draw after B.
    child->orderOfArrival_ = ++nextArrival;
    childrenSorted_ = false;
}

Node* Node::childWithTag(int tag) const {
    for (Node* child : children_) {
        // With duplicate tags the first in the list's present order wins, and sorting can change
        // that order.
        if (child->tag_ == tag) {
            return child;
        }
    }
    return nullptr;
}

void Node::sortChildren() const {
    if (childrenSorted_) {
        return;
    }
    std::stable_sort(children_.begin(), children_.end(), [](const RefPtr<Node>& a, const RefPtr<Node>& b) {
        return a->zOrder_ != b->zOrder_ ? a->zOrder_ < b->zOrder_ : a->orderOfArrival_ < b->orderOfArrival_;
    });
    childrenSorted_ = true;
}

const std::vector<RefPtr<Node>>& Node::getChildren() const {
    sortChildren();
    return children_;
}

Point Node::anchorInPoints() const {
    return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
}

namespace {

// A turn an action adds up in steps ends a hair off the quarter turn it aims at; drawn as the exact quarter
// turn, an upright picture stays on the renderer's fast upright path and its edges stay sharp.
constexpr float QuarterTurnSnap = 1e-3f; // degrees

// Cosine and sine of a clockwise turn on screen (with y up, a negative mathematical angle).
std::pair<float, float> turnOf(float degrees) {
    float quarters = std::round(degrees / 90);
    if (std::fabs(degrees - quarters * 90) < QuarterTurnSnap) {
        constexpr float cosines[4] = {1, 0, -1, 0};
        constexpr float sines[4] = {0, -1, 0, 1};
        // The inner fmod keeps the sign, so 4 is added to make a valid index. For -90 degrees,
        // quarters is -1, which becomes 3 and gives cosine 0 and sine 1.
        int quarter = static_cast<int>(std::fmod(std::fmod(quarters, 4.0f) + 4.0f, 4.0f));
        return {cosines[quarter], sines[quarter]};
    }
    float radians = -degrees * DegreesToRadians;
    return {std::cos(radians), std::sin(radians)};
}

} // namespace

Affine Node::parentTransform() const {
    auto [cosine, sine] = turnOf(rotation_);
    Point anchor = anchorInPoints();
    Affine t;
    t.a = cosine * scaleX_;
    t.b = sine * scaleX_;
    t.c = -sine * scaleY_;
    t.d = cosine * scaleY_;
    // Chosen so that the anchor lands exactly on position_. With size 100 × 50, anchor (0.5, 0.5),
    // scale 2, no turn and position (200, 100), the anchor is at (50, 25) and the offset is (100,
    // 50). flipX_ and flipY_ play no part in the transform.
    t.tx = position_.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = position_.y - (t.b * anchor.x + t.d * anchor.y);
    return t;
}

Affine Node::worldTransform() const {
    Affine t = parentTransform();
    for (const Node* p = parent_; p; p = p->parent_) {
        // The parent goes on the left, so a point passes through the node's own transform first
        // and the root's last.
        t = p->parentTransform() * t;
    }
    return t;
}

Point Node::toLocal(Point world) const {
    return inverseWorldTransform().apply(world);
}

Point Node::toWorld(Point local) const {
    return worldTransform().apply(local);
}

Rect Node::boundingBox() const {
    // The box is in the parent's coordinates and leaves children out. All four corners are needed
    // because a turn can make any of them the outermost: a 100 × 50 node at the origin, anchored
    // at (0, 0) and turned by 90 degrees, gives {0, -100, 50, 100}.
    Affine t = parentTransform();
    Point corners[4] = {t.apply({0, 0}), t.apply({contentSize_.width, 0}), t.apply({0, contentSize_.height}),
                        t.apply({contentSize_.width, contentSize_.height})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Point& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

void Node::onEnter() {
    // Set before the children enter, so that a child added from one of their onEnter calls is
    // brought in by addChild.
    running_ = true;
    // A copy, because onEnter may change the list; its references also keep removed children alive
    // during the loop. The checks below skip a child that has left this parent or has already
    // entered.
    auto snapshot = getChildren();
    for (Node* child : snapshot) {
        if (child->parent_ == this && !child->running_) {
            child->onEnter();
        }
    }
}

void Node::afterEnter() {
    auto snapshot = getChildren();
    for (Node* child : snapshot) {
        if (child->parent_ == this) {
            child->afterEnter();
        }
    }
}

void Node::onExit() {
    auto snapshot = getChildren();
    for (Node* child : snapshot) {
        if (child->parent_ == this && child->running_) {
            child->onExit();
        }
    }
    // Cleared last, so children leave while their parent still counts as running.
    running_ = false;
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAll();
    for (Node* child : children_) {
        child->cleanup();
    }
}

Action* Node::run(Action* action) {
    if (action) {
        Director::get()->actions().add(action, this);
    }
    return action;
}

void Node::stopAllActions() {
    Director::get()->actions().removeAllFrom(this);
}

void Node::stopAction(Action* action) {
    // An action that runs on another node is left alone.
    if (action && action->getTarget() == this) {
        Director::get()->actions().remove(action);
    }
}

void Node::stopActionByTag(int tag) {
    if (Action* action = actionWithTag(tag)) {
        stopAction(action);
    }
}

Action* Node::actionWithTag(int tag) const {
    for (const auto& action : actions_) {
        // Slots in actions_ can be empty, so each is checked before use.
        if (action && action->getTag() == tag) {
            return action.get();
        }
    }
    return nullptr;
}

int Node::runningActionCount() const {
    return static_cast<int>(std::count_if(actions_.begin(), actions_.end(), [](const auto& a) { return a; }));
}

void Node::startUpdate() {
    Director::get()->scheduler().startUpdate(this);
}
void Node::stopUpdate() {
    Director::get()->scheduler().stopUpdate(this);
}

void Node::schedule(const std::string& key, std::function<void(float)> callback, float interval) {
    Director::get()->scheduler().schedule(this, key, std::move(callback), interval, false);
}

void Node::scheduleOnce(const std::string& key, std::function<void(float)> callback, float delay) {
    // The last argument makes it fire once, with the delay passed in place of the interval.
    Director::get()->scheduler().schedule(this, key, std::move(callback), delay, true);
}

void Node::unschedule(const std::string& key) {
    Director::get()->scheduler().unschedule(this, key);
}
void Node::unscheduleAll() {
    Director::get()->scheduler().unscheduleAll(this);
}
bool Node::isScheduled(const std::string& key) const {
    return Director::get()->scheduler().isScheduled(this, key);
}

void Node::visit(Renderer& renderer, const Affine& parentToWorld) {
    // Hides the whole subtree, whatever the children's own visible_ says.
    if (!visible_) {
        return;
    }
    Affine toWorld = parentToWorld * parentTransform();
    const auto& children = getChildren();
    std::size_t i = 0;
    // The list is sorted by z, so i stops at the first child that belongs in front. Children at
    // -1, 0 and 2 give the order -1, this node, 0, 2. The list is walked in place, so removing a
    // child while drawing would shift the others and could skip one.
    for (; i < children.size() && children[i]->zOrder_ < 0; ++i) {
        children[i]->visit(renderer, toWorld);
    }
    draw(renderer, toWorld);
    for (; i < children.size(); ++i) {
        children[i]->visit(renderer, toWorld);
    }
}

std::string Node::className() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // __cxa_demangle allocates the name with malloc, so free has to release it. If it fails, the
    // mangled name is used instead.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    auto colons = name.rfind("::");
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

void Node::describe(NodeWriter& out) const {
    // position_ is in the parent's space, so the parent's transform is applied, not this node's
    // own. The result is where the anchor lies in the world.
    Point world = parent_ ? parent_->toWorld(position_) : position_;
    out.field("class", className());
    out.field("tag", static_cast<double>(tag_));
    out.field("x", position_.x);
    out.field("y", position_.y);
    out.field("wx", world.x);
    out.field("wy", world.y);
    out.field("w", contentSize_.width);
    out.field("h", contentSize_.height);
    out.field("z", static_cast<double>(zOrder_));
    out.field("visible", visible_);
    out.field("opacity", static_cast<double>(opacity_));
    out.field("rotation", rotation_);
    out.field("sx", scaleX_);
    out.field("sy", scaleY_);
    out.field("flipX", flipX_);
    out.field("flipY", flipY_);
    out.rawField("anchor", "[" + NodeWriter::number(anchor_.x) + "," + NodeWriter::number(anchor_.y) + "]");
}

} // namespace engine
