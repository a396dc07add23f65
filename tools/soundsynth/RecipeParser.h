#pragma once

#include "Recipe.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

// Reads the line-by-line recipe text. The first faulty line stops the parse with "name:line: reason", so
// a typo in a recipe fails the build instead of producing a wrong sound.
class RecipeParser {
public:
    explicit RecipeParser(std::string sourceName);

    std::optional<Recipe> parse(std::string_view text, std::string& error);

private:
    using Words = std::vector<std::string_view>;

    bool command(const Words& words, std::string& error);
    bool trackCommand(const Words& words, std::string& error);
    bool noteCommand(const Words& words, std::string& error);
    bool restCommand(const Words& words, std::string& error);
    bool sweepCommand(const Words& words, std::string& error);
    bool repeatCommand(const Words& words, std::string& error);
    bool envelopeCommand(const Words& words, std::string& error);
    bool vibratoCommand(const Words& words, std::string& error);
    bool number(std::string_view word, double low, double high, double& value, std::string& error) const;
    bool advance(double seconds, std::string& error);
    Track* currentTrack(std::string_view command, std::string& error);
    double beatsToSeconds(double beats) const { return beats * 60.0 / tempo_; }

    std::string sourceName_;
    Recipe recipe_;
    double tempo_ = 120;
    Envelope envelope_;
    Vibrato vibrato_;
    size_t blockFirstTone_ = 0;
    double blockStart_ = 0;
};

} // namespace tools
