/*
 * Runs a stored callback with the action's target node as its argument; an empty one is skipped,
 * and clones get a copy of it.
 */
#include "engine/actions/CallWithNode.h"

#include <utility>

namespace engine {

CallWithNode* CallWithNode::create(Callback callback) {
    return makeAutoreleased<CallWithNode>(std::move(callback));
}

bool CallWithNode::init(Callback callback) {
    callback_ = std::move(callback);
    return true;
}

CallWithNode* CallWithNode::clone() const {
    return create(callback_);
}

void CallWithNode::execute() {
    if (callback_) {
        callback_(target_);
    }
}

} // namespace engine
