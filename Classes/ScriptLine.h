#pragma once

#include <string>
#include <vector>

// One line of a runner script, read and checked before anything runs: a command with well-formed
// arguments, a repeat of another line, nothing (blank or a comment), or the text of the error it earns.
// The commands are documented in the README.
class ScriptLine {
public:
    enum class Kind { Nothing, Command, Repeat, Error };

    static ScriptLine parse(const std::string& raw);

    Kind kind() const { return kind_; }
    // The command and its words ("tap", "10", "20"); for host calls the call's name is word(1).
    const std::string& command() const { return words_.front(); }
    const std::string& word(std::size_t i) const { return words_[i]; }
    // The arguments as numbers, where the command takes numbers (host calls: the value).
    double number(std::size_t i) const { return numbers_[i]; }
    // What "host addMoreVersion" passes on: the rest of the line, verbatim.
    const std::string& rest() const { return rest_; }
    // Repeat: how often, and the line repeated.
    int times() const { return times_; }
    const std::string& repeated() const { return repeated_; }
    const std::string& error() const { return error_; }

    // Seconds within a day can be big; frames of 1/60 s for hours are fine, absurd waits are refused.
    static constexpr double LongestWait = 24 * 3600;
    // "type-time" names the points of the keys 0 to 9 and taps the four digits of the time shown (HHMM).
    static constexpr int TimeKeys = 10;
    // Enough for a level's hundred taps many times over; a typo of a few more digits is refused.
    static constexpr int MostRepeats = 100000;

private:
    static ScriptLine repeat(const std::string& count, const std::string& command);
    static ScriptLine command(std::vector<std::string> words, std::string rest);
    static ScriptLine error(std::string text);
    bool takeNumbers(std::size_t count);
    bool checkArguments();
    bool checkHostCall();

    Kind kind_ = Kind::Nothing;
    std::vector<std::string> words_;
    std::vector<double> numbers_;
    std::string rest_;
    int times_ = 0;
    std::string repeated_;
    std::string error_;
};
