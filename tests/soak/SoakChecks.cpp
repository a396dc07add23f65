/*
 * Checks event lines by searching their text for fixed fragments, so it relies on members being
 * written with no space after the colon. readEvents hands each line to readLine, which tests it as
 * JSON before looking for values, and readStore puts the stored values through the same coin and
 * level checks. The furthest level, the counts and the faults carry over between rounds, so one
 * object must see the rounds in the order they were played.
 */
#include "SoakChecks.h"

#include "JsonCheck.h"
#include "engine/app/HeadlessDriver.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace {

// The number after `name` in an event line, or false when the line has no such member.
bool numberAfter(const std::string& line, const std::string& name, double& value) {
    std::size_t at = line.find(name);
    if (at == std::string::npos) {
        return false;
    }
    // strtod stops at the first character that can't belong to the number: "t":12.5, gives 12.5.
    value = std::strtod(line.c_str() + at + name.size(), nullptr);
    return true;
}

std::string textAfter(const std::string& line, const std::string& name) {
    std::size_t at = line.find(name);
    if (at == std::string::npos) {
        return "";
    }
    std::size_t start = at + name.size();
    return line.substr(start, line.find('"', start) - start);
}

} // namespace

void SoakChecks::readEvents(const std::string& events) {
    std::istringstream in(events);
    bool quit = false;
    for (std::string line; std::getline(in, line);) {
        ++lines_;
        readLine(line);
        double t = 0;
        if (line.find("\"ev\":\"quit\"") != std::string::npos && numberAfter(line, "\"t\":", t)) {
            // The division may fall just beside a whole number, so it is rounded, not cut off. A
            // round without a quit event adds no frames.
            frames_ += std::lround(t / engine::HeadlessDriver::FrameTime);
            quit = true;
        }
    }
    if (!quit) {
        fault("the round ended without its quit event");
    }
}

void SoakChecks::readLine(const std::string& line) {
    std::string problem = JsonCheck::problem(line);
    if (!problem.empty()) {
        fault("not JSON (" + problem + "): " + line);
        // A line that isn't JSON is not searched for screens or values.
        return;
    }
    if (line.find("\"ev\":\"scene\"") != std::string::npos) {
        screens_.insert(textAfter(line, "\"class\":\""));
    }
    double value = 0;
    if (line.find("\"key\":\"key_score\"") != std::string::npos && numberAfter(line, "\"value\":", value)) {
        checkCoins(static_cast<long>(value), line);
    }
    if (line.find("\"key\":\"key_last_level\"") != std::string::npos &&
        numberAfter(line, "\"value\":", value)) {
        checkLastLevel(static_cast<long>(value), line);
    }
}

void SoakChecks::readStore(int coins, int lastLevel) {
    checkCoins(coins, "the store after the round");
    checkLastLevel(lastLevel, "the store after the round");
}

void SoakChecks::checkCoins(long coins, const std::string& where) {
    if (coins < 0) {
        fault("coins below zero: " + where);
    }
}

void SoakChecks::checkLastLevel(long level, const std::string& where) {
    // The same level again is fine. The first limit is 1, so a level of 0 is a fault from the
    // start.
    if (level < furthestLevel_) {
        fault("progress went back from level " + std::to_string(furthestLevel_) + ": " + where);
    }
    // The mark never drops: after 7, a 5 is a fault and so is a 6 that follows.
    furthestLevel_ = std::max(furthestLevel_, level);
}

void SoakChecks::fault(const std::string& what) {
    // A broken promise tends to repeat every frame; the first few say enough.
    if (faults_.size() < 20) {
        faults_.push_back(what);
    }
}
