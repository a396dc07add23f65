/*
 * Builds JSON messages for the host and passes them to the channel set by setChannel. send joins
 * its parts in buildMessage and hands the text to callJni, which logs it instead while no channel
 * is set.
 */
#include "JniUtil.h"

#include "HostChannel.h"
#include "engine/base/Log.h"
#include "engine/base/Utf8.h"

#include <cstdio>

namespace {
// Not owned: whoever sets a channel must keep it alive until it is replaced or set to null.
HostChannel* currentChannel = nullptr;

} // namespace

void JniUtil::setChannel(HostChannel* channel) {
    currentChannel = channel;
}

HostChannel* JniUtil::channel() {
    return currentChannel;
}

void JniUtil::callJni(const char* message) {
    std::string text = message ? message : "";
    if (!currentChannel) {
        engine::Log::info("jni->no host/callJni:此函数不存在 " + text);
        engine::Log::info("jni-java函数执行完毕");
        return;
    }
    currentChannel->send(text);
}

std::string JniUtil::escapeJson(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = engine::Utf8::sequenceLength(text, i);
        if (length == 0) {
            out += "\xEF\xBF\xBD";
            // Skips just the one bad byte, so valid text after it is kept.
            ++i;
            continue;
        }
        // Unsigned, because a signed char would make the bytes of multi-byte characters negative
        // and send them into the control character branch.
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
            out += buffer;
        } else {
            out.append(text, i, length);
        }
        i += length;
    }
    return out;
}

// attr goes in as it stands, so any text inside it must be escaped beforehand, as urlAttribute
// does.
std::string JniUtil::buildMessage(const std::string& group, const std::string& func,
                                  const std::string& attr) {
    return "{\"group\":\"" + escapeJson(group) + "\", \"func\":\"" + escapeJson(func) + "\", \"attr\":{" +
           attr + "}}";
}

void JniUtil::send(const std::string& group, const std::string& func, const std::string& attr) {
    callJni(buildMessage(group, func, attr).c_str());
}

std::string JniUtil::urlAttribute(const std::string& url) {
    return "\"url\":\"" + escapeJson(url) + "\"";
}

std::string JniUtil::shareAttribute(int levelTag) {
    return engine::Log::format("%s%d", "\"isHelp\":true, \"levelTag\":", levelTag);
}
