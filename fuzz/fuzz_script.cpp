// Feeds arbitrary bytes to the runner's script reader, line by line as the runner reads them. Every
// event line the script itself decides (errors quoting the line, screenshot names, other games passed
// to the host) must be valid JSON, and a command it accepts has arguments the runner can use as they are.
#include "EventChecks.h"
#include "MoreVersionText.h"
#include "ScriptLine.h"
#include "engine/base/Log.h"

#include <cmath>
#include <cstdint>
#include <sstream>

namespace {

constexpr int DeepestRepeat = 8;

void checkCommand(const ScriptLine& line) {
    const std::string& command = line.command();
    if (command == "screenshot") {
        requireJson(EventLog::line(0.25, "screenshot",
                                   EventLog::str("file", line.word(1)) + "," + EventLog::flag("ok", false)));
    } else if (command == "host" && line.word(1) == "addMoreVersion") {
        std::vector<MoreVersionEntry> list;
        MoreVersionText::appendTo(list, line.rest().c_str());
        checkOtherGames(list);
    } else if (command == "wait" || command == "frames") {
        require(line.number(0) >= 0 && line.number(0) <= ScriptLine::LongestWait * 60, "waits are bounded");
    } else if (command == "tap" || command == "swipe") {
        require(std::isfinite(line.number(0)) && std::isfinite(line.number(1)), "points are finite");
    }
}

void checkLine(const std::string& raw, int number, int depth) {
    ScriptLine line = ScriptLine::parse(raw);
    switch (line.kind()) {
    case ScriptLine::Kind::Nothing:
        return;
    case ScriptLine::Kind::Error:
        require(!line.error().empty(), "an error says something");
        requireJson(EventLog::line(
            3.0, "error", EventLog::num("line", number) + "," + EventLog::str("text", line.error())));
        return;
    case ScriptLine::Kind::Repeat:
        require(line.times() >= 0 && line.times() <= ScriptLine::MostRepeats, "repeats are bounded");
        if (depth < DeepestRepeat) {
            checkLine(line.repeated(), number, depth + 1);
        }
        return;
    case ScriptLine::Kind::Command:
        checkCommand(line);
        return;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::setSink([](engine::LogLevel, const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream script(std::string(reinterpret_cast<const char*>(data), size));
    int number = 0;
    for (std::string line; std::getline(script, line);) {
        checkLine(line, ++number, 0);
    }
    return 0;
}
