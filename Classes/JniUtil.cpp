/*
 * Builds JSON messages as text and hands them to the one channel set by setChannel. send runs
 * buildMessage and then callJni, which logs and drops the message while messages are held or no
 * channel is set. The channel and the hold flag are shared by the whole game.
 */
#include "JniUtil.h"

#include "HostChannel.h"
#include "engine/base/JsonText.h"
#include "engine/base/Log.h"

namespace {
// Not deleted here: whoever sets it must keep it alive until another channel, or null, takes its
// place.
HostChannel* currentChannel = nullptr;
bool messagesHeld = false;

} // namespace

void JniUtil::holdMessages(bool held) {
    messagesHeld = held;
}

void JniUtil::setChannel(HostChannel* channel) {
    currentChannel = channel;
}

HostChannel* JniUtil::channel() {
    return currentChannel;
}

void JniUtil::callJni(const char* message) {
    std::string text = message ? message : "";
    if (messagesHeld) {
        engine::Log::info("not sent to the host during a replay: " + text);
        return;
    }
    if (!currentChannel) {
        engine::Log::info("jni->no host/callJni:此函数不存在 " + text);
        engine::Log::info("jni-java函数执行完毕");
        return;
    }
    currentChannel->send(text);
}

std::string JniUtil::buildMessage(const std::string& group, const std::string& func,
                                  const std::string& attr) {
    // attr goes in unescaped, as finished JSON members; an empty one gives "attr":{}.
    return "{\"group\":\"" + engine::JsonText::escape(group) + "\", \"func\":\"" +
           engine::JsonText::escape(func) + "\", \"attr\":{" + attr + "}}";
}

void JniUtil::send(const std::string& group, const std::string& func, const std::string& attr) {
    callJni(buildMessage(group, func, attr).c_str());
}

std::string JniUtil::urlAttribute(const std::string& url) {
    return "\"url\":\"" + engine::JsonText::escape(url) + "\"";
}

std::string JniUtil::shareAttribute(int levelTag) {
    return engine::Log::format("%s%d", "\"isHelp\":true, \"levelTag\":", levelTag);
}
