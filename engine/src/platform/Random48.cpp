/*
 * Generates pseudo-random numbers with the 48-bit linear congruential step of the lrand48()
 * family; while a seed override is set, seed() applies it instead of its argument.
 */
#include "engine/platform/Random48.h"

namespace engine {

namespace {
constexpr std::uint64_t multiplier = 0x5DEECE66DULL;
constexpr std::uint64_t increment = 0xBULL;
constexpr std::uint64_t stateMask = (1ULL << 48) - 1;
} // namespace

void Random48::seed(long s) {
    applySeed(override_ ? *override_ : s);
}

long Random48::next() {
    state_ = (multiplier * state_ + increment) & stateMask;
    // Dropping 17 of 48 bits leaves 31, so results run from 0 to 2147483647.
    return static_cast<long>(state_ >> 17);
}

void Random48::setSeedOverride(std::optional<long> s) {
    override_ = s;
    if (override_) {
        applySeed(*override_);
    }
}

void Random48::applySeed(long s) {
    std::uint64_t low32 = static_cast<std::uint32_t>(s);
    state_ = (low32 << 16) | 0x330EULL;
}

} // namespace engine
