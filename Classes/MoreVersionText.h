#pragma once

#include "MoreVersionEntry.h"

#include <vector>

// Reads the host's "name|url|name|url" text of other games.
class MoreVersionText {
public:
    // Appends its entries to the list, within MoreVersionLimits; false for null, "" and "null", which
    // add nothing.
    static bool appendTo(std::vector<MoreVersionEntry>& list, const char* text);
};
