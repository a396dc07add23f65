#include "JniUtil.h"

#include "HostChannel.h"
#include "engine/base/Log.h"

#include <cstdio>

namespace {
HostChannel* currentChannel = nullptr;

// Length of the valid UTF-8 sequence starting at text[i], or 0.
std::size_t validSequenceLength(const std::string& text, std::size_t i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    std::size_t length = lead < 0x80         ? 1
                         : (lead >> 5) == 6  ? 2
                         : (lead >> 4) == 14 ? 3
                         : (lead >> 3) == 30 ? 4
                                             : 0;
    if (length == 0 || i + length > text.size()) {
        return 0;
    }
    unsigned long code = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            return 0;
        }
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    static const unsigned long smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return 0;
    }
    return length;
}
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
        std::size_t length = validSequenceLength(text, i);
        if (length == 0) {
            out += "\xEF\xBF\xBD";
            ++i;
            continue;
        }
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
