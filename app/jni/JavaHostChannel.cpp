/*
 * Sends a game message to the Java host's static callJni. send() takes a copy of the class path
 * and gets a JNIEnv for the calling thread, then deliver() looks up the class and method, makes
 * the Java string and calls. Failures are logged and Java exceptions cleared, so the game carries
 * on without that message.
 */
#include "JavaHostChannel.h"

#include "JavaStrings.h"
#include "JavaThreadEnv.h"
#include "engine/base/Log.h"

#include <memory>
#include <string>

using engine::Log;

namespace {

// The throwable's toString(), or a placeholder if even that fails.
std::string describe(JNIEnv* env, jthrowable thrown) {
    // No exception may be pending on entry, as JNI forbids these calls then; deliver() clears the
    // thrown one first.
    jclass type = env->GetObjectClass(thrown);
    jmethodID toString = env->GetMethodID(type, "toString", "()Ljava/lang/String;");
    env->DeleteLocalRef(type);
    auto text = toString ? static_cast<jstring>(env->CallObjectMethod(thrown, toString)) : nullptr;
    // Covers both a failed lookup of toString and a toString that itself throws.
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return "an exception";
    }
    std::unique_ptr<char[]> copy = JavaStrings::jstringToChar(env, text);
    if (text) {
        env->DeleteLocalRef(text);
    }
    return copy ? std::string(copy.get()) : "an exception";
}

} // namespace

JavaHostChannel::JavaHostChannel(JavaVM* vm, std::string classPath)
    : vm_(vm), classPath_(std::move(classPath)) {}

void JavaHostChannel::setClassPath(std::string classPath) {
    std::lock_guard<std::mutex> lock(mutex_);
    classPath_ = std::move(classPath);
}

std::string JavaHostChannel::classPath() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return classPath_;
}

void JavaHostChannel::send(const std::string& message) {
    // Copied under the lock once, so a setClassPath() from another thread can't change the path
    // halfway, and the lock isn't held during the Java call.
    std::string path = classPath();
    JavaThreadEnv env(vm_);
    if (env.get()) {
        deliver(env.get(), path, message);
    } else {
        Log::info(Log::format("jni->%s/callJni:此函数不存在", path.c_str()));
    }
    Log::info("jni-java函数执行完毕");
}

void JavaHostChannel::deliver(JNIEnv* env, const std::string& classPath, const std::string& message) {
    jclass host = env->FindClass(classPath.c_str());
    jmethodID method = host ? env->GetStaticMethodID(host, "callJni", "(Ljava/lang/String;)V") : nullptr;
    if (!method) {
        // The lookup failed with NoClassDefFoundError or NoSuchMethodError; neither may reach the host.
        env->ExceptionClear();
        Log::info(Log::format("jni->%s/callJni:此函数不存在", classPath.c_str()));
        if (host) {
            env->DeleteLocalRef(host);
        }
        return;
    }
    Log::info(Log::format("jni->%s/callJni:此函数存在", classPath.c_str()));
    // When the string can't be made, newString() has logged why and left no exception, so the
    // message is just dropped.
    if (jstring text = JavaStrings::newString(env, message)) {
        env->CallStaticVoidMethod(host, method, text);
        if (jthrowable thrown = env->ExceptionOccurred()) {
            // A host that throws loses this message; the exception must not unwind through the game.
            env->ExceptionClear();
            Log::warning("the host's callJni threw " + describe(env, thrown) + " on: " + message);
            env->DeleteLocalRef(thrown);
        }
        env->DeleteLocalRef(text);
    }
    // Local references are freed by hand because a thread that doesn't return to Java soon would
    // pile them up with every message.
    env->DeleteLocalRef(host);
}
