#pragma once

#include <cstdint>
#include <optional>

namespace engine {

// The 48-bit linear congruential generator the levels draw from. It is our own copy of the classic
// seed/next pair so that a seed gives the same sequence on every platform and C library.
class Random48 {
public:
    // Sets the state from the low 32 bits of s, unless an override is in force.
    void seed(long s);

    // The next value, in [0, 2^31).
    long next();

    // With a value, every later seed() uses it instead of its argument, and the state is reset to it now,
    // so a run started with a fixed seed is reproducible from its first draw. Empty lifts the override.
    void setSeedOverride(std::optional<long> s);
    std::optional<long> seedOverride() const { return override_; }

private:
    void applySeed(long s);

    // The state a C library starts from before anyone seeds it.
    std::uint64_t state_ = 0x1234ABCD330EULL;
    std::optional<long> override_;
};

} // namespace engine
