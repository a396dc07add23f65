/*
 * Loads a level's solution script and flattens it into a plain list of commands. forLevel finds
 * and reads the resource, then read() takes it line by line: readOptions looks for the seed,
 * ScriptLine::parse checks the line, and add() appends it with repeats written out. One bad line
 * discards the whole solution, so a caller gets either a complete one or nothing.
 */
#include "Solution.h"

#include "engine/app/Director.h"
#include "engine/base/Log.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace {
// A repeat of a repeat is fine; deeper nesting is a damaged file, not a solution.
constexpr int DeepestRepeat = 4;
// More than any level needs by far: a damaged count must not make a replay of hours.
constexpr std::size_t MostCommands = 20000;
constexpr const char* OptionsHeader = "# options:";
} // namespace

std::string Solution::resourceName(int levelTag) {
    return "solutions/level" + std::to_string(levelTag) + "-win.script";
}

std::optional<Solution> Solution::forLevel(int levelTag) {
    std::string path = engine::Director::get()->services().resources.resolve(resourceName(levelTag));
    std::ifstream file(path);
    if (!file) {
        engine::Log::warning("no solution to show for level " + std::to_string(levelTag) + ": " + path +
                             " cannot be read");
        return std::nullopt;
    }
    std::stringstream text;
    text << file.rdbuf();
    return read(text.str(), path);
}

std::optional<Solution> Solution::read(const std::string& text, const std::string& origin) {
    Solution solution;
    std::istringstream lines(text);
    int number = 0;
    for (std::string raw; std::getline(lines, raw);) {
        ++number;
        // Given the raw line, because the options stand in a comment, which ScriptLine::parse
        // drops.
        solution.readOptions(raw);
        ScriptLine line = ScriptLine::parse(raw);
        if (line.kind() == ScriptLine::Kind::Error || !solution.add(line, 0)) {
            engine::Log::warning("no solution to show: " + origin + " line " + std::to_string(number) + ": " +
                                 (line.kind() == ScriptLine::Kind::Error ? line.error() : "too long"));
            return std::nullopt;
        }
    }
    return solution;
}

bool Solution::add(const ScriptLine& line, int depth) {
    switch (line.kind()) {
    case ScriptLine::Kind::Nothing:
        return true;
    case ScriptLine::Kind::Error:
        return false;
    case ScriptLine::Kind::Command:
        commands_.push_back(line);
        // Checked after each push, so 20000 commands pass and one more fails. The failure ends the
        // surrounding loops at once, and a huge repeat is not written out first.
        return commands_.size() <= MostCommands;
    case ScriptLine::Kind::Repeat:
        break;
    }
    // The outermost line has depth 0, so four repeats may be nested around a command and a fifth
    // is refused.
    if (depth >= DeepestRepeat) {
        return false;
    }
    // Parsed once and added on every pass. With a count of 0 nothing is added and the line still
    // succeeds.
    ScriptLine repeated = ScriptLine::parse(line.repeated());
    for (int i = 0; i < line.times(); ++i) {
        if (!add(repeated, depth + 1)) {
            return false;
        }
    }
    return true;
}

void Solution::readOptions(const std::string& line) {
    // True only when the line starts with the header in its first column; an indented one is
    // ignored.
    if (line.rfind(OptionsHeader, 0) != 0) {
        return;
    }
    std::istringstream words(line.substr(std::string(OptionsHeader).size()));
    for (std::string word; words >> word;) {
        std::string value;
        if (word == "--seed" && words >> value) {
            long seed = 0;
            auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seed);
            // The seed is taken only if the whole word is a number: "--seed 42" gives 42, while
            // "42x" leaves seed_ as it was. If several are valid, the last one counts.
            if (error == std::errc() && end == value.data() + value.size()) {
                seed_ = seed;
            }
        }
    }
}
