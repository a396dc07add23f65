#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace tools {

// Pitches as recipes write them: note names ("C4", "F#5", "Bb3", A4 = 440 Hz), frequencies in Hz ("523.25"),
// and chords of either joined by '+'.
class Pitch {
public:
    static std::optional<double> parseNumber(std::string_view text);
    static std::optional<double> parseOne(std::string_view text);
    static std::optional<std::vector<double>> parseChord(std::string_view text);

private:
    static std::optional<double> parseName(std::string_view text);
};

} // namespace tools
