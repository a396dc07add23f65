/*
 * Runs a stored callback without arguments when executed; an empty one is skipped, and clones get
 * a copy of it.
 */
#include "engine/actions/Call.h"

#include <utility>

namespace engine {

Call* Call::create(Callback callback) {
    return makeAutoreleased<Call>(std::move(callback));
}

bool Call::init(Callback callback) {
    callback_ = std::move(callback);
    return true;
}

Call* Call::clone() const {
    return create(callback_);
}

void Call::execute() {
    if (callback_) {
        callback_();
    }
}

} // namespace engine
