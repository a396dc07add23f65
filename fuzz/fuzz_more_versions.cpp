// Feeds arbitrary bytes to the reader of the host's other-games text, as the host's C string (a zero
// byte ends it; what follows is a second call, which appends). The list stays within its limits and
// every caption, host message and event line made from it is valid JSON.
#include "EventChecks.h"
#include "MoreVersionText.h"
#include "engine/base/Log.h"

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::setSink([](engine::LogLevel, const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string input(reinterpret_cast<const char*>(data), size);
    std::size_t firstEnd = std::strlen(input.c_str());
    std::vector<MoreVersionEntry> list;
    bool read = MoreVersionText::appendTo(list, input.c_str());
    require(read || list.empty(), "no text adds nothing");
    if (firstEnd < input.size()) {
        MoreVersionText::appendTo(list, input.c_str() + firstEnd + 1);
    }
    checkOtherGames(list);
    return 0;
}
