#include "engine/render/TextWrapper.h"

#include "engine/base/Utf8.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace engine {

namespace {

// Pieces a line may not be broken inside: a Latin word, one Chinese character with the punctuation that
// clings to it, or a run of spaces (where lines may break, and which vanish at a break).
struct Piece {
    std::string text;
    bool space = false;
    // One Chinese character (with the marks that cling to it).
    bool ideograph = false;
};

// A clause this short is a word or an exclamation ("卧槽！"): it keeps to one line when the line can hold it.
constexpr std::size_t ShortClause = 4;

constexpr std::u32string_view ClosingMarks = U"。，！？、；：”’）》」』】〉…,.!?;:)]}%";
constexpr std::u32string_view OpeningMarks = U"“‘（《「『【〈([{";

bool isClosing(char32_t c) {
    return ClosingMarks.find(c) != std::u32string_view::npos;
}
bool isOpening(char32_t c) {
    return OpeningMarks.find(c) != std::u32string_view::npos;
}
bool isSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\u3000';
}

// Scripts written without spaces, where any two characters may part.
bool breaksAnywhere(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

class PieceSplitter {
public:
    std::vector<Piece> split(std::string_view paragraph) {
        for (std::size_t at = 0; at < paragraph.size();) {
            std::size_t length = 1;
            char32_t c = Utf8::decode(paragraph, at, length);
            take(c, paragraph.substr(at, length));
            at += length;
        }
        endWord();
        if (!opening_.empty()) {
            pieces_.push_back({opening_, false});
        }
        return std::move(pieces_);
    }

private:
    void take(char32_t c, std::string_view bytes) {
        if (isSpace(c)) {
            endWord();
            if (pieces_.empty() || !pieces_.back().space) {
                pieces_.push_back({"", true});
            }
            pieces_.back().text += bytes;
        } else if (isClosing(c) && !inWord_ && !pieces_.empty() && !pieces_.back().space) {
            pieces_.back().text += bytes;
        } else if (isOpening(c) && !inWord_) {
            opening_ += bytes;
        } else if (breaksAnywhere(c) && !isClosing(c)) {
            endWord();
            pieces_.push_back({opening_ + std::string(bytes), false, true});
            opening_.clear();
        } else {
            if (!inWord_) {
                pieces_.push_back({opening_, false});
                opening_.clear();
                inWord_ = true;
            }
            pieces_.back().text += bytes;
        }
    }

    void endWord() { inWord_ = false; }

    std::vector<Piece> pieces_;
    std::string opening_;
    bool inWord_ = false;
};

bool endsClause(const Piece& piece) {
    std::size_t length = 1;
    std::size_t last = piece.text.size();
    while (last > 0 && (static_cast<std::uint8_t>(piece.text[last - 1]) & 0xC0) == 0x80) {
        --last;
    }
    return last > 0 && isClosing(Utf8::decode(piece.text, last - 1, length));
}

// Joins the characters of each short clause, one that runs from a mark (or the paragraph's start) to the
// next mark (or its end), into one piece, so that a line break never parts them.
std::vector<Piece> keepShortClauses(const std::vector<Piece>& pieces, float width,
                                    const TextWrapper::Measure& measure) {
    std::vector<Piece> kept;
    for (std::size_t at = 0; at < pieces.size();) {
        bool startsClause = at == 0 || endsClause(pieces[at - 1]);
        std::size_t end = at;
        while (end < pieces.size() && pieces[end].ideograph && end - at < ShortClause) {
            if (endsClause(pieces[end++])) {
                break;
            }
        }
        bool wholeClause = end > at + 1 && (end == pieces.size() || endsClause(pieces[end - 1]));
        if (startsClause && wholeClause) {
            Piece clause{"", false, false};
            for (std::size_t i = at; i < end; ++i) {
                clause.text += pieces[i].text;
            }
            if (measure(clause.text) <= width) {
                kept.push_back(std::move(clause));
                at = end;
                continue;
            }
        }
        kept.push_back(pieces[at++]);
    }
    return kept;
}

void wrapParagraph(std::string_view paragraph, float width, const TextWrapper::Measure& measure,
                   std::vector<std::string>& lines) {
    std::string line;
    std::string spaces;
    for (Piece& piece : keepShortClauses(PieceSplitter().split(paragraph), width, measure)) {
        if (piece.space) {
            spaces += piece.text;
            continue;
        }
        std::string longer = line + spaces + piece.text;
        if (line.empty() || measure(longer) <= width) {
            line = std::move(longer);
        } else {
            lines.push_back(std::move(line));
            line = std::move(piece.text);
        }
        spaces.clear();
    }
    lines.push_back(std::move(line));
}

} // namespace

std::vector<std::string> TextWrapper::splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find('\n', start);
        // The carriage return of a Windows line end is dropped below. "a\r\n" gives "a" and an
        // empty line, and empty text gives one empty line.
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(std::move(line));
        if (end == std::string::npos) {
            return lines;
        }
        start = end + 1;
    }
}

std::vector<std::string> TextWrapper::wrap(const std::string& text, float width, const Measure& measure) {
    std::vector<std::string> lines;
    for (const std::string& paragraph : splitLines(text)) {
        wrapParagraph(paragraph, width, measure, lines);
    }
    return lines;
}

} // namespace engine
