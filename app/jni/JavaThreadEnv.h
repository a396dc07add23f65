#pragma once

#include <jni.h>

// The calling thread's JNI environment. A thread the VM does not know yet is attached for the life of
// this object and detached again afterwards, so a native thread can send a message too.
class JavaThreadEnv {
public:
    explicit JavaThreadEnv(JavaVM* vm);
    ~JavaThreadEnv();
    JavaThreadEnv(const JavaThreadEnv&) = delete;
    JavaThreadEnv& operator=(const JavaThreadEnv&) = delete;

    // Null when there is no VM or the thread could not be attached.
    JNIEnv* get() const { return env_; }

private:
    JavaVM* vm_;
    JNIEnv* env_ = nullptr;
    bool attachedHere_ = false;
};
