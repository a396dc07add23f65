/*
 * Turns one line of script text into a checked ScriptLine, or into an Error line that says why it
 * was refused. ScriptLine::parse picks the route: a repeat keeps its inner text unparsed, "host
 * addMoreVersion" keeps the rest of its line, and other text loses its comment and is split into
 * words. The static command() then lets checkArguments or checkHostCall judge the words, and these
 * store the parsed numbers as they go. A refused line is replaced by a fresh one from error(), so
 * half-filled words and numbers do not reach the caller.
 */
#include "ScriptLine.h"

#include "engine/base/NumberText.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace {

std::vector<std::string> splitWords(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

bool toDouble(const std::string& text, double& out) {
    auto [end, error] = engine::NumberText::read(text.data(), text.data() + text.size(), out);
    // The whole word must be used up, so "10" passes and "10px" does not. Infinity and NaN are
    // refused here, which lets the range checks further on compare plain numbers.
    return error == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

bool toInt(const std::string& text, int& out) {
    auto [end, error] = engine::NumberText::read(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

// "repeat N COMMAND": N and the command's text, or false when the line is no repeat.
bool splitRepeat(const std::string& line, std::string& count, std::string& command) {
    std::size_t start = line.find_first_not_of(" \t");
    // The blank after "repeat" is part of the match. A bare "repeat" is therefore no repeat here
    // and ends as an unknown command in checkArguments.
    if (start == std::string::npos || line.compare(start, 7, "repeat ") != 0) {
        return false;
    }
    std::size_t countStart = line.find_first_not_of(" \t", start + 7);
    std::size_t countEnd =
        countStart == std::string::npos ? std::string::npos : line.find_first_of(" \t", countStart);
    // For "repeat 3 tap 10 20" the count starts at 7 and ends at 8, and the command starts at 9. A
    // missing part becomes an empty string, because substr would throw on npos; ScriptLine::repeat
    // then refuses it.
    count = countStart == std::string::npos ? "" : line.substr(countStart, countEnd - countStart);
    std::size_t commandStart =
        countEnd == std::string::npos ? std::string::npos : line.find_first_not_of(" \t", countEnd);
    command = commandStart == std::string::npos ? "" : line.substr(commandStart);
    return true;
}

bool within(double value, double most) {
    return value >= 0 && value <= most;
}

} // namespace

ScriptLine ScriptLine::parse(const std::string& raw) {
    std::string line = raw;
    // Lines split at '\n' from a file with Windows line ends still carry the '\r', which would
    // otherwise end up in the verbatim rest or the repeated text.
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    std::string count;
    std::string repeated;
    // Tested before comments are cut off, so the repeated text keeps its '#' and can itself be a
    // verbatim host call.
    if (splitRepeat(line, count, repeated)) {
        return repeat(count, repeated);
    }
    // "host addMoreVersion" takes the rest of the line verbatim, '#' included.
    std::vector<std::string> words = splitWords(line);
    bool verbatim = words.size() >= 2 && words[0] == "host" && words[1] == "addMoreVersion";
    if (verbatim) {
        // One separator is skipped and the rest is kept as it stands: "host addMoreVersion  a #b"
        // passes on " a #b", with its leading blank. With nothing after the name the rest is
        // empty.
        auto at = line.find("addMoreVersion") + std::string("addMoreVersion").size();
        return command(std::move(words), at < line.size() ? line.substr(at + 1) : "");
    }
    words = splitWords(line.substr(0, line.find('#')));
    return words.empty() ? ScriptLine() : command(std::move(words), "");
}

ScriptLine ScriptLine::repeat(const std::string& count, const std::string& command) {
    ScriptLine line;
    bool counted = toInt(count, line.times_) && line.times_ >= 0 && line.times_ <= MostRepeats;
    // Only the presence of a command is checked here. Its words are judged when the repeated text
    // is parsed in turn, as Solution::add does.
    if (!counted || splitWords(command.substr(0, command.find('#'))).empty()) {
        return error("repeat wants a count from 0 to " + std::to_string(MostRepeats) + " and a command");
    }
    line.kind_ = Kind::Repeat;
    line.repeated_ = command;
    return line;
}

ScriptLine ScriptLine::command(std::vector<std::string> words, std::string rest) {
    ScriptLine line;
    line.kind_ = Kind::Command;
    line.words_ = std::move(words);
    line.rest_ = std::move(rest);
    // Needs at least one word, since command() reads the front of words_. Three-word host calls go
    // to checkHostCall for its more exact messages; addMoreVersion is left out because its text
    // may happen to be one word.
    bool hostCall = line.command() == "host" && line.words_.size() == 3 && line.words_[1] != "addMoreVersion";
    if (hostCall) {
        return line.checkHostCall() ? line : error(line.error_);
    }
    if (!line.checkArguments()) {
        return error("cannot run: " + line.command() +
                     (line.words_.size() > 1 ? " (check its arguments)" : ""));
    }
    return line;
}

ScriptLine ScriptLine::error(std::string text) {
    ScriptLine line;
    line.kind_ = Kind::Error;
    line.error_ = std::move(text);
    return line;
}

bool ScriptLine::takeNumbers(std::size_t count) {
    // The command's own name counts as a word: "tap 10 20" has three words for two numbers.
    // Surplus words are refused just like missing ones.
    if (words_.size() != count + 1) {
        return false;
    }
    numbers_.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (!toDouble(words_[i + 1], numbers_[i])) {
            return false;
        }
    }
    return true;
}

namespace {
// A window side no screen reaches is refused: a typo must not ask for gigabytes of surface.
bool wholeSide(double pixels) {
    constexpr double MostSurfacePixels = 8192;
    return pixels >= 1 && pixels <= MostSurfacePixels && pixels == std::floor(pixels);
}
} // namespace

bool ScriptLine::checkArguments() {
    const std::string& name = command();
    std::size_t count = words_.size();
    if (name == "wait") {
        // takeNumbers has to come first: it fills numbers_, and the && keeps numbers_[0] from
        // being read when it fails.
        return takeNumbers(1) && within(numbers_[0], LongestWait);
    }
    if (name == "frames") {
        // The same limit as for "wait", in frames of 1/60 s: 86400 * 60 = 5184000. Fractions of a
        // frame are refused.
        return takeNumbers(1) && within(numbers_[0], LongestWait * 60) &&
               numbers_[0] == std::floor(numbers_[0]);
    }
    if (name == "tap" || name == "press" || name == "move" || name == "release" || name == "cancel") {
        return takeNumbers(2);
    }
    if (name == "swipe") {
        // The fifth number is bounded like a wait; the four before it may be any finite values.
        return takeNumbers(5) && within(numbers_[4], LongestWait);
    }
    if (name == "accel") {
        return takeNumbers(3);
    }
    if (name == "type-time") {
        // An x and a y for each of the ten keys, so twenty numbers.
        return takeNumbers(2 * TimeKeys);
    }
    if (name == "resize") {
        return takeNumbers(2) && wholeSide(numbers_[0]) && wholeSide(numbers_[1]);
    }
    if (name == "key") {
        return count == 2 && (words_[1] == "back" || words_[1] == "menu");
    }
    if (name == "host") {
        return count >= 2 && words_[1] == "addMoreVersion";
    }
    if (name == "screenshot") {
        return count == 2;
    }
    bool bare =
        name == "background" || name == "foreground" || name == "dump" || name == "restart" || name == "quit";
    // Unknown names end here as well, with bare false.
    return bare && count == 1;
}

// "host NAME VALUE" for the calls that take a whole number; error_ says what is wrong otherwise.
bool ScriptLine::checkHostCall() {
    int value = 0;
    const std::string& call = words_[1];
    if (!toInt(words_[2], value)) {
        error_ = "host " + call + " wants a whole number";
        return false;
    }
    if (call != "domoUpdateScore" && call != "shareSuccess" && call != "setIsHidden" &&
        call != "setIsMute4Effect" && call != "playWalkthrough") {
        error_ = "unknown host call: " + call;
        return false;
    }
    // Kept as a double so that number(0) gives a host call's value just as it gives a command's
    // first argument.
    numbers_ = {static_cast<double>(value)};
    return true;
}
