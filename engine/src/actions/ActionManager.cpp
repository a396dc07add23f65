/*
 * Steps the actions of running, unheld nodes. Actions live in each node's own list; targets_ holds
 * plain pointers to the nodes flagged inActionManager. Removal only empties slots, so the indexes
 * tick walks by stay valid; compact then erases them and drops nodes left without actions.
 */
#include "engine/actions/ActionManager.h"

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace engine {

void ActionManager::add(Action* action, Node* target) {
    target->actionList().emplace_back(action);
    action->startOn(target);
    // The flag keeps a node listed once, however many actions it has.
    if (!target->inActionManager) {
        target->inActionManager = true;
        targets_.push_back(target);
    }
}

void ActionManager::remove(Action* action) {
    Node* target = action->getTarget();
    if (!target) {
        return;
    }
    for (auto& listed : target->actionList()) {
        if (listed.get() == action) {
            // Keep the slot until the frame ends: a tick may be walking this list.
            RefPtr<Action> keep = listed;
            listed->stop();
            listed.reset();
        }
    }
}

void ActionManager::removeAllFrom(Node* target) {
    for (auto& listed : target->actionList()) {
        if (listed) {
            // Holds the action alive through stop, after its slot is emptied.
            RefPtr<Action> keep = listed;
            listed.reset();
            keep->stop();
        }
    }
}

void ActionManager::forget(Node* target) {
    for (Node*& listed : targets_) {
        if (listed == target) {
            // Nulled, not erased: tick may be walking targets_ by index.
            listed = nullptr;
        }
    }
    target->inActionManager = false;
}

void ActionManager::tick(float dt) {
    ticking_ = true;
    // Counts are fixed before each walk, so an action added to the node being stepped waits for
    // the next tick.
    std::size_t targetCount = targets_.size();
    for (std::size_t i = 0; i < targetCount; ++i) {
        Node* target = targets_[i];
        if (!target || !target->isRunning() || target->isHeld()) {
            continue;
        }
        // A step may drop the last other reference to the node, whose list is still being walked.
        RefPtr<Node> keepTarget(target);
        auto& list = target->actionList();
        std::size_t actionCount = list.size();
        for (std::size_t j = 0; j < actionCount; ++j) {
            RefPtr<Action> action = list[j];
            if (!action) {
                continue;
            }
            action->step(dt);
            // The step may have removed this action or shortened the list, so the slot is checked
            // again.
            if (action->isDone() && j < list.size() && list[j].get() == action.get()) {
                list[j].reset();
                action->stop();
            }
        }
    }
    ticking_ = false;
    compact();
}

void ActionManager::compact() {
    for (Node*& target : targets_) {
        if (!target) {
            continue;
        }
        std::erase_if(target->actionList(), [](const RefPtr<Action>& action) { return !action; });
        if (target->actionList().empty()) {
            // Lets a later add list the node again.
            target->inActionManager = false;
            target = nullptr;
        }
    }
    std::erase(targets_, nullptr);
}

void ActionManager::clear() {
    for (Node* target : targets_) {
        if (target) {
            target->actionList().clear();
            target->inActionManager = false;
        }
    }
    targets_.clear();
}

} // namespace engine
