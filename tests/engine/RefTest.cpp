/*
 * Checks that draining the autorelease pool destroys an object nobody retained, while one held by
 * a RefPtr survives with a single reference until the handle lets go.
 */
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
struct Probe : Ref {
    bool init() { return true; }
};
} // namespace

TEST(Ref, AutoreleasedObjectDiesAtDrainUnlessRetained) {
    long before = Ref::liveCount();
    Probe* kept = makeAutoreleased<Probe>();
    makeAutoreleased<Probe>();
    RefPtr<Probe> handle(kept);
    AutoreleasePool::shared().drain();
    EXPECT_EQ(Ref::liveCount(), before + 1);
    EXPECT_EQ(kept->referenceCount(), 1);
    handle.reset();
    EXPECT_EQ(Ref::liveCount(), before);
}
