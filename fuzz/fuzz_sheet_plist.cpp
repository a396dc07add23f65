// Feeds arbitrary bytes to the sprite-sheet reader. Besides not crashing, a sheet it accepts must keep the
// promises the frame cache relies on: unique names and sane, finite geometry.
#include "engine/base/Log.h"
#include "engine/render/SheetPlist.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string_view>

namespace {

constexpr float kLimit = 32768;

void require(bool holds) {
    if (!holds) {
        std::abort();
    }
}

bool sane(float value) {
    return std::isfinite(value) && std::abs(value) <= kLimit;
}

void checkFrame(const engine::SheetFrame& frame) {
    const engine::Rect& rect = frame.rect;
    require(!frame.name.empty());
    require(sane(rect.origin.x) && sane(rect.origin.y) && sane(rect.size.width) && sane(rect.size.height));
    require(rect.origin.x >= 0 && rect.origin.y >= 0 && rect.size.width >= 0 && rect.size.height >= 0);
    require(sane(frame.offset.x) && sane(frame.offset.y));
    require(sane(frame.sourceSize.width) && sane(frame.sourceSize.height));
    require(frame.sourceSize.width >= 0 && frame.sourceSize.height >= 0);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Logging every rejected input would spend the run writing to stderr.
    engine::Log::setSink([](engine::LogLevel, const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view xml(reinterpret_cast<const char*>(data), size);
    std::optional<engine::SheetLayout> layout = engine::parseSheetPlist(xml, "fuzz input");
    if (!layout) {
        return 0;
    }
    std::set<std::string_view> names;
    for (const engine::SheetFrame& frame : layout->frames) {
        checkFrame(frame);
        require(names.insert(frame.name).second);
    }
    return 0;
}
