#pragma once

// What both text fuzzers hold the game's output to: every event line and host message they can make
// from an input must be valid JSON, and the host's list of other games stays within its limits.
#include "JniUtil.h"
#include "JsonCheck.h"
#include "MoreVersionLimits.h"
#include "engine/scene/NodeWriter.h"
#include "headless/EventLog.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

inline void require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "broken promise: %s\n", what);
        std::abort();
    }
}

inline void requireJson(const std::string& text) {
    std::string problem = JsonCheck::problem(text);
    if (!problem.empty()) {
        std::fprintf(stderr, "not JSON (%s): %s\n", problem.c_str(), text.c_str());
        std::abort();
    }
}

// The other games as the player reaches them: a page caption in the runner's scene dump, and the
// host message a tap on the page sends, as the runner writes it.
inline void checkOtherGames(const std::vector<MoreVersionEntry>& list) {
    require(list.size() <= MoreVersionLimits::MostEntries, "at most MostEntries other games");
    for (const MoreVersionEntry& entry : list) {
        require(entry.name.size() <= MoreVersionLimits::MostNameBytes, "names are cut");
        require(entry.url.size() <= MoreVersionLimits::MostUrlBytes, "urls are cut");
        engine::NodeWriter caption;
        caption.field("text", entry.name);
        requireJson("{" + caption.json() + "}");
        std::string message = JniUtil::buildMessage("about", "forward", JniUtil::urlAttribute(entry.url));
        requireJson(message);
        requireJson(EventLog::line(1.5, "host", EventLog::str("message", message)));
    }
}
