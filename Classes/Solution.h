#pragma once

#include "ScriptLine.h"

#include <optional>
#include <string>
#include <vector>

// A level's winning input, the resource "solutions/levelN-win.script" in the runner's script language. The
// header line "# options:" may name the seed the solution was written for ("--seed N").
class Solution {
public:
    // The level's solution, or nothing (and one log line) when it is missing or a line cannot be run.
    static std::optional<Solution> forLevel(int levelTag);
    // Read from the text of a script; nothing (and one log line naming the origin) when a line is wrong.
    static std::optional<Solution> read(const std::string& text, const std::string& origin);
    static std::string resourceName(int levelTag);

    // Every command in playing order, repeats written out.
    const std::vector<ScriptLine>& commands() const { return commands_; }
    std::optional<long> seed() const { return seed_; }

private:
    bool add(const ScriptLine& line, int depth);
    void readOptions(const std::string& line);

    std::vector<ScriptLine> commands_;
    std::optional<long> seed_;
};
