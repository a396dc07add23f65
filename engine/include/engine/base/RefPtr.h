/*
 * A smart pointer over the intrusive count in Ref: each non-null handle accounts for one
 * reference, copies add one and moves transfer it without touching the count. It converts to and
 * from raw pointers implicitly, and those raw pointers own nothing.
 */
#pragma once

#include "engine/base/Ref.h"

#include <utility>

namespace engine {

// The one owning handle: retains what it holds, releases it when reset or destroyed.
template <class T> class RefPtr {
public:
    RefPtr() = default;
    // Adds a reference instead of adopting the caller's, so a fresh object with count 1 goes to 2
    // and its maker must still release its own.
    RefPtr(T* object) : object_(object) { retainHeld(); }
    RefPtr(const RefPtr& other) : object_(other.object_) { retainHeld(); }
    RefPtr(RefPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    ~RefPtr() { releaseHeld(); }

    RefPtr& operator=(T* object) {
        if (object != object_) {
            T* old = object_;
            object_ = object;
            // Retained before the old object is released, because that release may destroy the old
            // object and with it the last other reference to the new one.
            retainHeld();
            if (old) {
                old->release();
            }
        }
        return *this;
    }
    RefPtr& operator=(const RefPtr& other) { return *this = other.object_; }
    RefPtr& operator=(RefPtr&& other) noexcept {
        if (this != &other) {
            releaseHeld();
            object_ = std::exchange(other.object_, nullptr);
        }
        return *this;
    }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    operator T*() const { return object_; }
    void reset() { *this = nullptr; }

private:
    void retainHeld() {
        if (object_) {
            object_->retain();
        }
    }
    void releaseHeld() {
        if (object_) {
            object_->release();
        }
    }
    T* object_ = nullptr;
};

} // namespace engine
