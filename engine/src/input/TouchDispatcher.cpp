/*
 * Offers each new touch to the registered handlers in priority order and remembers, per entry,
 * which touch ids that handler claimed; later phases of a touch go only to its claimants. Handlers
 * may add or remove entries from inside a callback, so while dispatching_ is above zero additions
 * wait in pendingAdds_ and removals only set a flag. applyPending() settles both once the
 * outermost dispatch has finished.
 */
#include "engine/input/TouchDispatcher.h"

#include "engine/scene/Node.h"

#include <algorithm>

namespace engine {

TouchDispatcher::Entry* TouchDispatcher::find(const Node* handler) {
    for (auto* list : {&entries_, &pendingAdds_}) {
        for (auto& entry : *list) {
            // A removed entry can linger until the dispatch ends. Skipping it lets a handler be
            // removed and added again within one callback, as a new entry with a new order.
            if (entry->handler.get() == handler && !entry->removed) {
                return entry.get();
            }
        }
    }
    return nullptr;
}

void TouchDispatcher::add(Node* handler, int priority, bool swallows) {
    if (!handler || find(handler)) {
        return;
    }
    auto entry = std::make_shared<Entry>(Entry{handler, priority, swallows, nextOrder_++, false, {}});
    if (dispatching_ > 0) {
        pendingAdds_.push_back(entry);
    } else {
        entries_.push_back(entry);
        applyPending();
    }
}

void TouchDispatcher::remove(Node* handler) {
    for (auto* list : {&entries_, &pendingAdds_}) {
        for (auto& entry : *list) {
            if (entry->handler.get() == handler) {
                entry->removed = true;
            }
        }
    }
    if (dispatching_ == 0) {
        applyPending();
    }
}

bool TouchDispatcher::contains(const Node* handler) const {
    return const_cast<TouchDispatcher*>(this)->find(handler) != nullptr;
}

void TouchDispatcher::applyPending() {
    entries_.insert(entries_.end(), pendingAdds_.begin(), pendingAdds_.end());
    pendingAdds_.clear();
    std::erase_if(entries_, [](const auto& entry) { return entry->removed; });
    // Lower priority values come first and ties go to the earlier addition: priorities 0, -1, 0
    // with orders 0, 1, 2 are visited as orders 1, 0, 2.
    std::stable_sort(entries_.begin(), entries_.end(), [](const auto& a, const auto& b) {
        return a->priority != b->priority ? a->priority < b->priority : a->order < b->order;
    });
}

void TouchDispatcher::touchBegan(int id, Point location) {
    auto [it, inserted] = touches_.insert_or_assign(id, Touch(id, location));
    Touch& touch = it->second;
    ++dispatching_;
    // The copy keeps the walk valid if the list changes, but shares the entries themselves, so a
    // removed flag set by one handler is seen before the next is called.
    auto snapshot = entries_;
    for (auto& entry : snapshot) {
        if (entry->removed) {
            continue;
        }
        RefPtr<Node> keep = entry->handler;
        if (keep->onTouchBegan(touch)) {
            // Without this record deliver() would send the handler no move, end or cancel for the
            // id. Several entries may claim one touch, until one that swallows claims it and stops
            // the walk.
            entry->claimed.push_back(id);
            if (entry->swallows) {
                break;
            }
        }
    }
    --dispatching_;
    if (dispatching_ == 0) {
        applyPending();
    }
}

void TouchDispatcher::touchMoved(int id, Point location) {
    deliver(id, location, Phase::Moved);
}
void TouchDispatcher::touchEnded(int id, Point location) {
    deliver(id, location, Phase::Ended);
}
void TouchDispatcher::touchCancelled(int id, Point location) {
    deliver(id, location, Phase::Cancelled);
}

void TouchDispatcher::deliver(int id, Point location, Phase phase) {
    auto it = touches_.find(id);
    if (it == touches_.end()) {
        return;
    }
    // Handlers receive this local copy, so it stays valid even if one of them calls clear() and
    // empties touches_.
    Touch touch = it->second;
    touch.moveTo(location);
    it->second = touch;
    ++dispatching_;
    auto snapshot = entries_;
    for (auto& entry : snapshot) {
        auto claim = std::find(entry->claimed.begin(), entry->claimed.end(), id);
        if (claim == entry->claimed.end()) {
            continue;
        }
        // The claim is dropped before the callback, so a nested delivery of the same id cannot end
        // the touch twice for this handler, and no iterator into claimed is used after foreign
        // code has run.
        if (phase != Phase::Moved) {
            entry->claimed.erase(claim);
        }
        if (entry->removed) {
            continue;
        }
        RefPtr<Node> keep = entry->handler;
        switch (phase) {
        case Phase::Moved:
            keep->onTouchMoved(touch);
            break;
        case Phase::Ended:
            keep->onTouchEnded(touch);
            break;
        case Phase::Cancelled:
            keep->onTouchCancelled(touch);
            break;
        }
    }
    --dispatching_;
    if (phase != Phase::Moved) {
        // Erased by id, because a callback may have changed touches_ since the lookup.
        touches_.erase(id);
    }
    if (dispatching_ == 0) {
        applyPending();
    }
}

void TouchDispatcher::clear() {
    entries_.clear();
    pendingAdds_.clear();
    touches_.clear();
}

} // namespace engine
