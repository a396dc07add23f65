/*
 * Recognises a "gameRaiders" message by its opening characters, reads the level number behind them
 * and queues the replay on the director instead of starting it inside the caller.
 */
#include "WalkthroughRequest.h"

#include "HostCalls.h"
#include "JniUtil.h"
#include "engine/app/Director.h"

#include <charconv>

std::optional<int> WalkthroughRequest::levelAsked(const std::string& message) {
    const std::string prefix = JniUtil::buildMessage("gameRaiders", "", "");
    std::string head = prefix.substr(0, prefix.find("\", \"attr\""));
    if (message.rfind(head, 0) != 0) {
        return std::nullopt;
    }
    const char* digits = message.c_str() + head.size();
    int tag = 0;
    auto [end, error] = std::from_chars(digits, message.c_str() + message.size(), tag);
    // The number must end at a quote: 15" gives 15, while 15a" and a bare quote give nothing.
    if (error != std::errc() || end == digits || *end != '"') {
        return std::nullopt;
    }
    return tag;
}

bool WalkthroughRequest::answerWithReplay(const std::string& message) {
    std::optional<int> tag = levelAsked(message);
    if (tag) {
        engine::Director::get()->queueTask([level = *tag] { HostCalls::playWalkthrough(level); });
    }
    return tag.has_value();
}
