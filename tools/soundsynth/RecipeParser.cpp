/*
 * Reads a recipe line by line and builds tracks of timed tones. parse strips comments, splits each
 * line into words and hands them to command, which changes recipe_ at once or sets the envelope
 * and vibrato that later tones copy. Notes, rests, sweeps and repeats go to the last track, whose
 * end serves as the time cursor: a tone starts there and advance moves it on. The first error ends
 * the parse and gets the source name and line number in front. A parser is good for one text, as
 * the recipe is moved out at the end.
 */
#include "RecipeParser.h"

#include "Pitch.h"

#include <cmath>
#include <cstdio>

namespace tools {

namespace {

constexpr double longestSound = 600;
constexpr double longestNote = 60;
// Checked in repeatCommand, where few lines can make many tones: one short tone followed by 18
// lines of "repeat 1" doubles each time and would reach 262144.
constexpr size_t mostTones = 200000;

std::vector<std::string_view> splitWords(std::string_view line) {
    std::vector<std::string_view> words;
    size_t at = 0;
    while (true) {
        // After the last word at is npos, and searching from there finds nothing, so the loop
        // ends. Counting \r as a blank lets lines ending in CR LF through.
        at = line.find_first_not_of(" \t\r", at);
        if (at == std::string_view::npos) {
            return words;
        }
        size_t end = line.find_first_of(" \t\r", at);
        words.push_back(line.substr(at, end == std::string_view::npos ? end : end - at));
        at = end;
    }
}

bool arity(const std::vector<std::string_view>& words, size_t count, std::string& error) {
    if (words.size() != count + 1) {
        error =
            std::string(words[0]) + " takes " + std::to_string(count) + " value" + (count == 1 ? "" : "s");
        return false;
    }
    return true;
}

} // namespace

namespace {
// A comment starts with a '#' that begins a word, so sharps in note names (F#4) stay.
std::string_view withoutComment(std::string_view line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
            return line.substr(0, i);
        }
    }
    return line;
}
} // namespace

RecipeParser::RecipeParser(std::string sourceName) : sourceName_(std::move(sourceName)) {}

std::optional<Recipe> RecipeParser::parse(std::string_view text, std::string& error) {
    int lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        size_t newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        // A last line without a newline empties text and ends the loop. The views point into the
        // caller's text, which must stay alive during the parse.
        text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
        line = withoutComment(line);
        Words words = splitWords(line);
        if (!words.empty() && !command(words, error)) {
            error = sourceName_ + ":" + std::to_string(lineNumber) + ": " + error;
            return std::nullopt;
        }
    }
    if (recipe_.tracks.empty()) {
        error = sourceName_ + ": no track";
        return std::nullopt;
    }
    return std::move(recipe_);
}

bool RecipeParser::command(const Words& words, std::string& error) {
    std::string_view name = words[0];
    if (name == "volume") {
        return arity(words, 1, error) && number(words[1], 0, 1, recipe_.volume, error);
    }
    if (name == "tempo") {
        return arity(words, 1, error) && number(words[1], 1, 1000, tempo_, error);
    }
    if (name == "loop") {
        recipe_.loop = true;
        return arity(words, 0, error);
    }
    if (name == "music") {
        recipe_.music = true;
        return arity(words, 0, error);
    }
    if (name == "gain") {
        Track* track = currentTrack(name, error);
        return track && arity(words, 1, error) && number(words[1], 0, 1, track->gain, error);
    }
    if (name == "mark") {
        Track* track = currentTrack(name, error);
        if (track) {
            // Remembers where the next repeat starts, both as a tone index and as a time, since a
            // block may open with a rest.
            blockFirstTone_ = track->tones.size();
            blockStart_ = track->end;
        }
        return track && arity(words, 0, error);
    }
    if (name == "track") {
        return trackCommand(words, error);
    }
    if (name == "env") {
        return envelopeCommand(words, error);
    }
    if (name == "vibrato") {
        return vibratoCommand(words, error);
    }
    if (name == "note") {
        return noteCommand(words, error);
    }
    if (name == "rest") {
        return restCommand(words, error);
    }
    if (name == "sweep") {
        return sweepCommand(words, error);
    }
    if (name == "repeat") {
        return repeatCommand(words, error);
    }
    error = "unknown command \"" + std::string(name) + "\"";
    return false;
}

bool RecipeParser::trackCommand(const Words& words, std::string& error) {
    if (!arity(words, 1, error)) {
        return false;
    }
    static const std::pair<std::string_view, Voice> voices[] = {{"sine", Voice::Sine},
                                                                {"square", Voice::Square},
                                                                {"triangle", Voice::Triangle},
                                                                {"saw", Voice::Saw},
                                                                {"noise", Voice::Noise}};
    for (const auto& [name, voice] : voices) {
        if (words[1] == name) {
            Track track;
            track.voice = voice;
            recipe_.tracks.push_back(std::move(track));
            // Without a mark, repeat covers the whole track from its start. The envelope and
            // vibrato are not reset and carry over from the track before.
            blockFirstTone_ = 0;
            blockStart_ = 0;
            return true;
        }
    }
    error = "unknown voice \"" + std::string(words[1]) + "\" (sine, square, triangle, saw, noise)";
    return false;
}

bool RecipeParser::envelopeCommand(const Words& words, std::string& error) {
    // Read into locals first, so envelope_ changes only when all four values are good.
    double attack = 0, decay = 0, sustain = 0, release = 0;
    if (!arity(words, 4, error) || !number(words[1], 0, 10, attack, error) ||
        !number(words[2], 0, 10, decay, error) || !number(words[3], 0, 1, sustain, error) ||
        !number(words[4], 0, 10, release, error)) {
        return false;
    }
    envelope_ = Envelope(attack, decay, sustain, release);
    return true;
}

bool RecipeParser::vibratoCommand(const Words& words, std::string& error) {
    return arity(words, 2, error) && number(words[1], 0, 50, vibrato_.rate, error) &&
           number(words[2], 0, 12, vibrato_.depth, error);
}

bool RecipeParser::noteCommand(const Words& words, std::string& error) {
    Track* track = currentTrack(words[0], error);
    double beats = 0;
    if (!track || !arity(words, 2, error) || !number(words[2], 0, 1000, beats, error)) {
        return false;
    }
    std::optional<std::vector<double>> pitches = Pitch::parseChord(words[1]);
    if (!pitches) {
        error = "\"" + std::string(words[1]) + "\" is not a pitch (C4, F#5, Bb3, 523.25 or C4+E4+G4)";
        return false;
    }
    double length = beatsToSeconds(beats);
    if (length > longestNote) {
        error = "a note longer than a minute";
        return false;
    }
    // The tone takes copies of the current envelope and vibrato, so later env and vibrato lines
    // leave it alone. The 0 is glideTo: a steady note.
    track->tones.push_back(Tone{track->end, length, std::move(*pitches), 0, envelope_, vibrato_});
    return advance(length, error);
}

bool RecipeParser::restCommand(const Words& words, std::string& error) {
    Track* track = currentTrack(words[0], error);
    double beats = 0;
    return track && arity(words, 1, error) && number(words[1], 0, 1000, beats, error) &&
           advance(beatsToSeconds(beats), error);
}

bool RecipeParser::sweepCommand(const Words& words, std::string& error) {
    Track* track = currentTrack(words[0], error);
    double from = 0, to = 0, seconds = 0;
    if (!track || !arity(words, 3, error) || !number(words[1], 1, 20000, from, error) ||
        !number(words[2], 1, 20000, to, error) || !number(words[3], 0, longestNote, seconds, error)) {
        return false;
    }
    // Sweeps are given in seconds, not beats, and the upper limit on the number already keeps them
    // within longestNote.
    track->tones.push_back(Tone{track->end, seconds, {from}, to, envelope_, vibrato_});
    return advance(seconds, error);
}

bool RecipeParser::repeatCommand(const Words& words, std::string& error) {
    Track* track = currentTrack(words[0], error);
    double times = 0;
    if (!track || !arity(words, 1, error) || !number(words[1], 0, 10000, times, error)) {
        return false;
    }
    if (times != std::floor(times)) {
        error = "repeat takes a whole number";
        return false;
    }
    // With a mark at 2 s and the track ending at 5 s, the block is 3 s long. "repeat 2" copies a
    // tone at 2.5 s to 5.5 s and 8.5 s and moves the end to 11 s, so the block sounds three times.
    const double blockLength = track->end - blockStart_;
    // Fixed before copying, so the copies are not copied again within this command. The block
    // start stays put, so a second repeat takes in the copies of the first.
    const size_t blockEnd = track->tones.size();
    for (int copy = 1; copy <= static_cast<int>(times); ++copy) {
        for (size_t i = blockFirstTone_; i < blockEnd; ++i) {
            // A copy, not a reference, because push_back may move the whole vector.
            Tone tone = track->tones[i];
            tone.start += copy * blockLength;
            track->tones.push_back(std::move(tone));
        }
        // Checked after each copy, so a large count stops early. The text replaces the one advance
        // sets.
        if (track->tones.size() > mostTones || !advance(blockLength, error)) {
            error = "repeat makes the sound too long";
            return false;
        }
    }
    return true;
}

bool RecipeParser::advance(double seconds, std::string& error) {
    // Needs a track: the callers ask currentTrack first. Only held time counts, so a release may
    // ring past the limit.
    Track& track = recipe_.tracks.back();
    track.end += seconds;
    if (track.end > longestSound) {
        error = "the track is longer than ten minutes";
        return false;
    }
    return true;
}

Track* RecipeParser::currentTrack(std::string_view command, std::string& error) {
    if (recipe_.tracks.empty()) {
        error = std::string(command) + " before the first track";
        return nullptr;
    }
    // Good until the next track is added, which may move the vector's contents.
    return &recipe_.tracks.back();
}

bool RecipeParser::number(std::string_view word, double low, double high, double& value,
                          std::string& error) const {
    std::optional<double> parsed = Pitch::parseNumber(word);
    // Both limits are allowed, and value is left alone on failure.
    if (!parsed || *parsed < low || *parsed > high) {
        char range[64];
        std::snprintf(range, sizeof range, " is not a number from %g to %g", low, high);
        error = "\"" + std::string(word) + "\"" + range;
        return false;
    }
    value = *parsed;
    return true;
}

} // namespace tools
