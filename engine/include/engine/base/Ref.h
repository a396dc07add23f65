#pragma once

namespace engine {

// Intrusive reference count. Objects start with one reference owned by whoever made them;
// create() functions hand that reference to the autorelease pool, which drops it at the end of the frame.
class Ref {
public:
    Ref();
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    void release();
    Ref* autorelease();
    int referenceCount() const { return refCount_; }

    // Number of Ref objects alive in the process; tests use it to prove nothing leaks.
    static long liveCount();

private:
    int refCount_ = 1;
};

// Allocates T, runs its init(args...), and hands it to the autorelease pool; null when init fails.
template <class T, class... Args> T* makeAutoreleased(Args&&... args) {
    T* object = new T();
    if (!object->init(static_cast<Args&&>(args)...)) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}

} // namespace engine
