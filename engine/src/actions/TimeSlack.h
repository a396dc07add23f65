#pragma once

#include <algorithm>

namespace engine {

// Frame times and durations are floats and rarely add up exactly: a time within this hair of a boundary has
// reached it, so one second at 60 frames a second takes 60 frames, not 61. Far below a frame for any duration
// the game uses.
inline float timeSlack(float duration) {
    return 1e-5f * std::max(1.0f, duration);
}

} // namespace engine
