#pragma once

#include "HostChannel.h"

#include <jni.h>
#include <mutex>
#include <string>

// Delivers the game's messages to the static callJni(String) of the host activity class. The method is
// looked up for every message, so a host whose class is missing or changed only loses that message.
class JavaHostChannel : public HostChannel {
public:
    // classPath in the VM's slash form, e.g. "com/wobblix/game/GameSceneActivity".
    JavaHostChannel(JavaVM* vm, std::string classPath);

    void send(const std::string& message) override;

    void setClassPath(std::string classPath);
    std::string classPath() const;

private:
    void deliver(JNIEnv* env, const std::string& classPath, const std::string& message);

    JavaVM* vm_;
    mutable std::mutex mutex_;
    std::string classPath_;
};
