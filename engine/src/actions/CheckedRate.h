#pragma once

namespace engine {

// An easing rate a curve can live with: zero, negative or not-a-number becomes 1, with one log line.
float checkedRate(float rate, const char* easingName);

} // namespace engine
