/*
 * The constructor asks the VM for the calling thread's environment and attaches the thread only
 * when it is detached; the destructor undoes just that attachment.
 */
#include "JavaThreadEnv.h"

#include "engine/base/Log.h"

JavaThreadEnv::JavaThreadEnv(JavaVM* vm) : vm_(vm) {
    if (!vm_) {
        return;
    }
    void* env = nullptr;
    jint state = vm_->GetEnv(&env, JNI_VERSION_1_4);
    if (state == JNI_OK) {
        env_ = static_cast<JNIEnv*>(env);
        return;
    }
    JNIEnv* attached = nullptr;
#ifdef __ANDROID__
    JNIEnv** target = &attached; // the NDK's header types the out-parameter
#else
    void** target = reinterpret_cast<void**>(&attached);
#endif
    if (state == JNI_EDETACHED && vm_->AttachCurrentThread(target, nullptr) == JNI_OK) {
        env_ = attached;
        attachedHere_ = true;
        return;
    }
    engine::Log::error("this thread cannot reach the Java VM");
}

JavaThreadEnv::~JavaThreadEnv() {
    // Detaching a thread that was attached before this object existed would pull the environment
    // from under its callers.
    if (attachedHere_) {
        vm_->DetachCurrentThread();
    }
}
