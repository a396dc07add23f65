// Plays arbitrary bytes as a runner script through the whole game, instrumented: one short session per
// input on a fresh data folder, started on the level a "# options: --level N" line asks for. Nothing may
// crash, leak or hang, and every event line the session writes must be valid JSON, ending in "quit".
// The script is cut to a few seconds of play, and screenshots go into the session's own folder.
#include "EventChecks.h"
#include "ScriptLine.h"
#include "common/CommandLine.h"
#include "engine/base/Log.h"
#include "headless/HeadlessRunner.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <unistd.h>

namespace {

constexpr long FrameBudget = 300;
constexpr int MostLines = 80;
constexpr int LargestSurface = 2048;
constexpr long CostOfALaunch = 30;
constexpr long CostOfAPicture = 20;

std::filesystem::path sessionFolder;

// Roughly the frames a line makes the game play; what costs no frames still costs a little.
long frameCost(const ScriptLine& line) {
    if (line.kind() == ScriptLine::Kind::Repeat) {
        // Capped at each level, so that repeats of repeats cannot overflow.
        long once = std::min(frameCost(ScriptLine::parse(line.repeated())), FrameBudget + 1);
        return std::min(static_cast<long>(line.times()) * once, FrameBudget + 1);
    }
    if (line.kind() != ScriptLine::Kind::Command) {
        return 0;
    }
    const std::string& command = line.command();
    if (command == "wait") {
        return static_cast<long>(line.number(0) * 60) + 1;
    }
    if (command == "frames") {
        return static_cast<long>(line.number(0)) + 1;
    }
    if (command == "swipe") {
        return static_cast<long>(line.number(4) * 60) + 3;
    }
    if (command == "restart") {
        return CostOfALaunch;
    }
    if (command == "screenshot" || command == "dump") {
        return CostOfAPicture;
    }
    return 2;
}

// The line as the session plays it: screenshots land in the session's folder whatever name they ask for,
// and surfaces stay of a size a phone has.
std::string confined(const std::string& raw) {
    ScriptLine line = ScriptLine::parse(raw);
    if (line.kind() == ScriptLine::Kind::Repeat) {
        return "repeat " + std::to_string(line.times()) + " " + confined(line.repeated());
    }
    if (line.kind() != ScriptLine::Kind::Command) {
        return raw;
    }
    if (line.command() == "screenshot") {
        return "screenshot " + (sessionFolder / "shot.png").string();
    }
    if (line.command() == "resize" && (line.number(0) > LargestSurface || line.number(1) > LargestSurface)) {
        return "resize " + std::to_string(LargestSurface) + " " + std::to_string(LargestSurface);
    }
    return raw;
}

// The options a script may choose for itself: where it starts, its seed and its clock; never its folders.
void readOptions(const std::string& line, CommandLine& options) {
    const std::string prefix = "# options:";
    if (line.compare(0, prefix.size(), prefix) != 0) {
        return;
    }
    std::istringstream words(line.substr(prefix.size()));
    std::vector<std::string> args;
    for (std::string word; words >> word;) {
        args.push_back(word);
    }
    CommandLine asked;
    std::string ignored;
    if (asked.parse(args, ignored)) {
        options.level = asked.level;
        options.seed = asked.seed ? asked.seed : options.seed;
        options.clock = asked.clock ? asked.clock : options.clock;
    }
}

std::string boundedScript(const std::string& input, CommandLine& options) {
    std::istringstream lines(input);
    std::string script;
    long frames = 0;
    int count = 0;
    for (std::string raw; std::getline(lines, raw) && count < MostLines; ++count) {
        readOptions(raw, options);
        frames += frameCost(ScriptLine::parse(raw));
        if (frames > FrameBudget) {
            break;
        }
        script += confined(raw) + "\n";
    }
    return script;
}

void startAfresh() {
    std::error_code ignored;
    std::filesystem::remove_all(sessionFolder, ignored);
    std::filesystem::create_directories(sessionFolder, ignored);
}

void checkEvents(const std::string& events) {
    std::istringstream lines(events);
    std::string last;
    for (std::string line; std::getline(lines, line);) {
        requireJson(line);
        last = line;
    }
    require(last.find("\"ev\":\"quit\"") != std::string::npos, "a session ends with its quit event");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::setSink([](engine::LogLevel, const std::string&) {});
    std::error_code unknown;
    std::filesystem::path scratch = std::filesystem::is_directory("/dev/shm", unknown)
                                        ? std::filesystem::path("/dev/shm")
                                        : std::filesystem::temp_directory_path();
    sessionFolder = scratch / ("wobblix-fuzz-game-" + std::to_string(::getpid()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CommandLine options;
    options.headless = true;
    options.resourceDir = WOBBLIX_RESOURCE_DIR;
    options.seed = 1;
    std::istringstream script(boundedScript(std::string(reinterpret_cast<const char*>(data), size), options));
    startAfresh();
    options.dataDir = sessionFolder.string();
    char* events = nullptr;
    std::size_t length = 0;
    std::FILE* out = ::open_memstream(&events, &length);
    {
        HeadlessRunner runner(options, out);
        runner.run(script);
    }
    std::fclose(out);
    checkEvents(std::string(events, length));
    std::free(events);
    return 0;
}
