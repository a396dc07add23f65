#pragma once

#include "MoreVersionEntry.h"

#include <cstddef>
#include <vector>

// A host's list of other games is outside input: a huge one would build thousands of pages. Beyond these
// limits entries are dropped and names and urls cut, with one log line.
class MoreVersionLimits {
public:
    static constexpr std::size_t MostEntries = 64;
    static constexpr std::size_t MostNameBytes = 96;
    static constexpr std::size_t MostUrlBytes = 2048;

    void add(std::vector<MoreVersionEntry>& list, MoreVersionEntry entry);
    void report() const;

private:
    void cut(std::string& text, std::size_t most);

    std::size_t dropped_ = 0;
    std::size_t cut_ = 0;
};
