/*
 * Caps a list as it grows and counts what was dropped or shortened; add runs once per entry, and
 * report, called after the last, logs nothing when both counts are zero.
 */
#include "MoreVersionLimits.h"

#include "engine/base/Log.h"

void MoreVersionLimits::add(std::vector<MoreVersionEntry>& list, MoreVersionEntry entry) {
    if (list.size() >= MostEntries) {
        ++dropped_;
        return;
    }
    cut(entry.name, MostNameBytes);
    cut(entry.url, MostUrlBytes);
    list.push_back(std::move(entry));
}

void MoreVersionLimits::report() const {
    if (dropped_ > 0 || cut_ > 0) {
        engine::Log::warning(engine::Log::format(
            "Other games: %zu entries beyond the first %zu dropped, %zu names or urls cut", dropped_,
            MostEntries, cut_));
    }
}

// At a character boundary, so that a cut name is still UTF-8.
void MoreVersionLimits::cut(std::string& text, std::size_t most) {
    if (text.size() <= most) {
        return;
    }
    std::size_t end = most;
    // Steps back over continuation bytes: with a limit of 96 and a three-byte character at 95 to
    // 97, text[96] is a continuation byte, so end becomes 95 and the whole character goes.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end;
    }
    text.resize(end);
    ++cut_;
}
