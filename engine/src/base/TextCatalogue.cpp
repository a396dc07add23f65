/*
 * Reads gettext PO text into a map from original string to translation, which find then looks up.
 * The text is split into lines, and a PoReader gathers them into one entry at a time: a keyword
 * line picks the current field, and quoted lines after it extend that field. An entry reaches the
 * map only when finish is called, at a blank line, a comment, the start of the next entry or the
 * end of the text. The first bad line stops the reading with its line number in the problem text.
 */
#include "engine/base/TextCatalogue.h"

#include <optional>

namespace engine {

namespace {

enum class Field { None, Context, Id, Plural, Text, Ignored };

struct Entry {
    std::string context, id, text;
    bool fuzzy = false;
    // Tells an entry whose msgid has been seen from one that has only a msgctxt so far; keyword
    // relies on it to find where the next entry starts.
    bool hasId = false;
};

std::string_view trimmed(std::string_view line) {
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
        line.remove_prefix(1);
    }
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) {
        line.remove_suffix(1);
    }
    return line;
}

// The characters of a quoted C string as gettext writes it, or nothing when it is not one.
std::optional<std::string> unquoted(std::string_view quoted) {
    if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"') {
        return std::nullopt;
    }
    std::string text;
    for (size_t i = 1; i + 1 < quoted.size(); ++i) {
        char c = quoted[i];
        if (c == '"') {
            return std::nullopt;
        }
        if (c != '\\') {
            text += c;
            continue;
        }
        // A backslash needs a character after it that is not the closing quote. In the four
        // characters "a\" the backslash is at 2, i moves to 3, and 3 + 1 reaches the size, so the
        // string counts as not closed.
        if (++i + 1 >= quoted.size()) {
            return std::nullopt;
        }
        switch (quoted[i]) {
        case 'n':
            text += '\n';
            break;
        case 't':
            text += '\t';
            break;
        case '"':
        case '\\':
            text += quoted[i];
            break;
        default:
            return std::nullopt;
        }
    }
    return text;
}

class PoReader {
public:
    explicit PoReader(std::unordered_map<std::string, std::string>& entries) : entries_(entries) {}

    bool line(std::string_view raw, std::string& problem) {
        std::string_view text = trimmed(raw);
        if (text.empty()) {
            finish();
            return true;
        }
        if (text.front() == '#') {
            if (field_ != Field::None) {
                // A comment after a keyword belongs to the next entry, so the current one is
                // stored first; otherwise the fuzzy flag set below would land on the wrong entry
                // and then be wiped by finish.
                finish();
            }
            if (text.rfind("#,", 0) == 0 && text.find("fuzzy") != std::string_view::npos) {
                entry_.fuzzy = true;
            }
            return true;
        }
        if (text.front() == '"') {
            return append(text, problem);
        }
        return keyword(text, problem);
    }

    // Stores the entry if it is usable and starts an empty one. The header (empty msgid),
    // untranslated, fuzzy and context-bound entries are dropped, and for a repeated msgid the last
    // one wins. Calling it with nothing gathered is harmless.
    void finish() {
        if (entry_.hasId && !entry_.id.empty() && !entry_.text.empty() && !entry_.fuzzy &&
            entry_.context.empty()) {
            entries_[entry_.id] = entry_.text;
        }
        entry_ = Entry{};
        field_ = Field::None;
    }

private:
    bool keyword(std::string_view text, std::string& problem) {
        size_t space = text.find_first_of(" \t");
        std::string_view word = text.substr(0, space);
        std::string_view rest =
            space == std::string_view::npos ? std::string_view() : trimmed(text.substr(space));
        Field field = fieldOf(word);
        if (field == Field::None) {
            problem = "unknown keyword " + std::string(word);
            return false;
        }
        // Entries need no blank line between them. A msgid right after its msgctxt stays in the
        // same entry, because hasId is still false then.
        if ((field == Field::Context || field == Field::Id) && entry_.hasId) {
            finish();
        }
        if (field == Field::Id) {
            entry_.hasId = true;
        }
        field_ = field;
        return append(rest, problem);
    }

    static Field fieldOf(std::string_view word) {
        if (word == "msgctxt") {
            return Field::Context;
        }
        if (word == "msgid") {
            return Field::Id;
        }
        if (word == "msgid_plural") {
            return Field::Plural;
        }
        if (word == "msgstr") {
            return Field::Text;
        }
        // The forms of a plural are not used: the game's texts have none.
        if (word.rfind("msgstr[", 0) == 0) {
            return Field::Ignored;
        }
        return Field::None;
    }

    // Plural and ignored fields are still checked for correct quoting, but their text goes
    // nowhere.
    bool append(std::string_view quoted, std::string& problem) {
        std::optional<std::string> text = unquoted(quoted);
        if (!text || field_ == Field::None) {
            problem = text ? "a string outside an entry" : "a string not closed or with an unknown escape";
            return false;
        }
        if (field_ == Field::Context) {
            entry_.context += *text;
        } else if (field_ == Field::Id) {
            entry_.id += *text;
        } else if (field_ == Field::Text) {
            entry_.text += *text;
        }
        return true;
    }

    std::unordered_map<std::string, std::string>& entries_;
    Entry entry_;
    Field field_ = Field::None;
};

} // namespace

bool TextCatalogue::read(std::string_view poText, std::string& problem) {
    // Filled apart from entries_, so a failed read leaves the catalogue as it was.
    std::unordered_map<std::string, std::string> entries;
    PoReader reader(entries);
    int number = 0;
    while (!poText.empty()) {
        size_t end = poText.find('\n');
        std::string_view line = poText.substr(0, end);
        poText.remove_prefix(end == std::string_view::npos ? poText.size() : end + 1);
        ++number;
        if (!reader.line(line, problem)) {
            problem = "line " + std::to_string(number) + ": " + problem;
            return false;
        }
    }
    // The last entry may have no blank line after it.
    reader.finish();
    entries_ = std::move(entries);
    return true;
}

// The pointer is good only until the next successful read replaces the map.
const std::string* TextCatalogue::find(const std::string& original) const {
    auto found = entries_.find(original);
    return found == entries_.end() ? nullptr : &found->second;
}

} // namespace engine
