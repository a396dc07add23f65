#pragma once

namespace engine {

// Which of a pixel loop's versions runs: the plain one (the reference the others are held to, and the only
// one off x86-64), four pixels at a time with SSE2 (every x86-64 has it) or eight with AVX2 where the
// processor has it. Every version gives the same bits.
enum class SimdPath { Plain, Sse2, Avx2 };

namespace simd {
// Asked of the processor once, at start: the loops ask for every row.
extern const SimdPath fastest;
} // namespace simd

// The fastest version this processor runs.
inline SimdPath fastestSimdPath() {
    return simd::fastest;
}

} // namespace engine
