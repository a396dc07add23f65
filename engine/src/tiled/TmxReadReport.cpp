/*
 * Tallies by name what was passed over and keeps a handful of free remarks, then joins both into
 * one text on request.
 */
#include "tiled/TmxReadReport.h"

#include <algorithm>

namespace engine {

namespace {

constexpr std::size_t kMostNotes = 8;

} // namespace

void TmxReadReport::drop(const std::string& what) {
    // A linear search keeps the names in the order they were first dropped, which line() repeats.
    auto found =
        std::find_if(dropped_.begin(), dropped_.end(), [&](const auto& item) { return item.first == what; });
    if (found == dropped_.end()) {
        dropped_.emplace_back(what, 1);
    } else {
        ++found->second;
    }
}

void TmxReadReport::note(std::string remark) {
    // A map of thousands of broken references says the first few; the line stays readable.
    if (notes_.size() < kMostNotes) {
        notes_.push_back(std::move(remark));
    }
}

std::string TmxReadReport::line() const {
    std::string text;
    for (const std::string& remark : notes_) {
        text += (text.empty() ? "" : "; ") + remark;
    }
    std::string dropped;
    for (const auto& [what, count] : dropped_) {
        dropped += (dropped.empty() ? "" : ", ") + std::to_string(count) + " x " + what;
    }
    if (!dropped.empty()) {
        // One remark "a" and two dropped image layers give "a; read but not kept: 2 x image
        // layer".
        text += (text.empty() ? "" : "; ") + std::string("read but not kept: ") + dropped;
    }
    return text;
}

} // namespace engine
