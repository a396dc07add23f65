/*
 * Converts pitch text to Hz. A chord is split at each '+', and each piece is read as a number if
 * it starts with a digit, otherwise as a note name. One bad piece rejects the whole chord.
 */
#include "Pitch.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace tools {

namespace {

constexpr double highestHz = 20000;

int semitoneOfLetter(char letter) {
    switch (letter) {
    case 'C':
        return 0;
    case 'D':
        return 2;
    case 'E':
        return 4;
    case 'F':
        return 5;
    case 'G':
        return 7;
    case 'A':
        return 9;
    case 'B':
        return 11;
    default:
        return -1;
    }
}

} // namespace

std::optional<double> Pitch::parseNumber(std::string_view text) {
    double value = 0;
    auto [end, code] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the whole text, so "440x" fails; from_chars also accepts "inf" and
    // "nan", hence the finite check.
    if (code != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> Pitch::parseName(std::string_view text) {
    char letter = text.empty() ? '\0' : static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    int semitone = semitoneOfLetter(letter);
    if (semitone < 0) {
        return std::nullopt;
    }
    text.remove_prefix(1);
    if (!text.empty() && (text[0] == '#' || text[0] == 'b')) {
        // The accidental may cross an octave: Cb4 has semitone -1 and comes out as B3.
        semitone += text[0] == '#' ? 1 : -1;
        text.remove_prefix(1);
    }
    int octave = 0;
    auto [end, code] = std::from_chars(text.data(), text.data() + text.size(), octave);
    if (text.empty() || code != std::errc() || end != text.data() + text.size() || octave < -1 ||
        octave > 9) {
        return std::nullopt;
    }
    // MIDI numbering puts C4 at 12 * 5 + 0 = 60 and A4 at 69, and each 12 steps double the
    // frequency.
    int midi = 12 * (octave + 1) + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

std::optional<double> Pitch::parseOne(std::string_view text) {
    std::optional<double> hz = !text.empty() && std::isdigit(static_cast<unsigned char>(text[0]))
                                   ? parseNumber(text)
                                   : parseName(text);
    if (!hz || *hz <= 0 || *hz > highestHz) {
        return std::nullopt;
    }
    return hz;
}

std::optional<std::vector<double>> Pitch::parseChord(std::string_view text) {
    std::vector<double> pitches;
    while (true) {
        // Without a '+', substr takes all that is left. A trailing '+' as in "C4+" leaves an empty
        // last piece, which parseOne refuses.
        size_t plus = text.find('+');
        std::optional<double> hz = parseOne(text.substr(0, plus));
        if (!hz) {
            return std::nullopt;
        }
        pitches.push_back(*hz);
        if (plus == std::string_view::npos) {
            return pitches;
        }
        text.remove_prefix(plus + 1);
    }
}

} // namespace tools
