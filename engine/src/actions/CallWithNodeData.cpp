/*
 * Runs a stored callback with the target node and a raw data pointer. Clones share that pointer,
 * so what it points to must outlive them all.
 */
#include "engine/actions/CallWithNodeData.h"

#include <utility>

namespace engine {

CallWithNodeData* CallWithNodeData::create(Callback callback, void* data) {
    return makeAutoreleased<CallWithNodeData>(std::move(callback), data);
}

bool CallWithNodeData::init(Callback callback, void* data) {
    callback_ = std::move(callback);
    data_ = data;
    return true;
}

CallWithNodeData* CallWithNodeData::clone() const {
    return create(callback_, data_);
}

void CallWithNodeData::execute() {
    if (callback_) {
        callback_(target_, data_);
    }
}

} // namespace engine
