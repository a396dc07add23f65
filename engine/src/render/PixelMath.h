#pragma once

#include <cstdint>

// Our pixel loops use SSE2 (always there on x86-64) where it pays, plain C++ elsewhere.
#if defined(__x86_64__) || defined(_M_X64)
#define WOBBLIX_X86 1
#endif

namespace engine {

// x / 255 rounded down, exact for every x below 65536.
constexpr std::uint32_t divideBy255(std::uint32_t x) {
    return (x + 1 + (x >> 8)) >> 8;
}

} // namespace engine
