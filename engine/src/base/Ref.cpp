/*
 * Objects count their own references and delete themselves when release drops the count to zero,
 * while one atomic counter shared by all threads tracks how many Refs exist.
 */
#include "engine/base/Ref.h"

#include "engine/base/AutoreleasePool.h"

#include <atomic>
#include <cassert>

namespace engine {

namespace {
std::atomic<long> liveRefs{0};
} // namespace

Ref::Ref() {
    ++liveRefs;
}

Ref::~Ref() {
    --liveRefs;
}

void Ref::retain() {
    ++refCount_;
}

void Ref::release() {
    assert(refCount_ > 0);
    if (--refCount_ == 0) {
        delete this;
    }
}

Ref* Ref::autorelease() {
    AutoreleasePool::shared().add(this);
    return this;
}

long Ref::liveCount() {
    return liveRefs.load();
}

} // namespace engine
