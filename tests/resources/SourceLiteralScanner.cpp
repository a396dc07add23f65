/*
 * Walks C++ source once from left to right and collects its string literals. What lies outside
 * comments and literals is copied to code_, with a blank or empty quotes standing in for most of
 * what is left out. The last characters of that copy tell whether a quote has a prefix, whether an
 * apostrophe separates digits, and which call or '+' stands before a literal. The skip and read
 * methods start on the opening character and move the cursor past what they consume, so run can
 * choose its next branch from the character it finds there.
 */
#include "SourceLiteralScanner.h"

#include <cctype>

namespace {

bool isIdentifierChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

char unescaped(char c) {
    switch (c) {
    case 'n':
        return '\n';
    case 't':
        return '\t';
    case '0':
        return '\0';
    default:
        return c;
    }
}

} // namespace

std::vector<SourceLiteral> SourceLiteralScanner::scan(std::string_view source) {
    SourceLiteralScanner scanner(source);
    scanner.run();
    // literals_ is a member, so without the move the return would copy the vector.
    return std::move(scanner.literals_);
}

// The cursor moves only here, which keeps line_ in step with it. At the end of the source peek
// gives '\0', so an extra step changes nothing but at_.
void SourceLiteralScanner::step() {
    if (peek() == '\n') {
        ++line_;
    }
    ++at_;
}

void SourceLiteralScanner::run() {
    while (at_ < source_.size()) {
        char c = peek();
        bool prefixed = !code_.empty() && (code_.back() == 'R' || code_.back() == 'L' ||
                                           code_.back() == '8' || code_.back() == 'u' || code_.back() == 'U');
        if (c == '/' && peek(1) == '/') {
            skipLineComment();
        } else if (c == '/' && peek(1) == '*') {
            skipBlockComment();
        } else if (c == '"' && !code_.empty() && code_.back() == 'R') {
            code_.pop_back();
            readRawLiteral();
        } else if (c == '"') {
            if (prefixed) {
                // With the L of f(L"x") gone, code_ ends in '(' and calleeBefore can find f.
                code_.pop_back();
            }
            readLiteral();
        } else if (c == '\'' && !code_.empty() && std::isxdigit(static_cast<unsigned char>(code_.back())) &&
                   std::isxdigit(static_cast<unsigned char>(peek(1)))) {
            step(); // a digit separator, as in 1'000
        } else if (c == '\'') {
            skipCharLiteral();
        } else {
            code_ += c;
            step();
        }
    }
}

void SourceLiteralScanner::skipLineComment() {
    while (at_ < source_.size() && peek() != '\n') {
        step();
    }
}

void SourceLiteralScanner::skipBlockComment() {
    step();
    step();
    while (at_ < source_.size() && !(peek() == '*' && peek(1) == '/')) {
        step();
    }
    step();
    step();
    // Stands for the comment, so that the words on either side of it don't run together in code_.
    code_ += ' ';
}

void SourceLiteralScanner::skipCharLiteral() {
    step();
    while (at_ < source_.size() && peek() != '\'' && peek() != '\n') {
        if (peek() == '\\') {
            // Takes the backslash first and the character after it below, so the middle quote of
            // '\'' doesn't end the literal.
            step();
        }
        step();
    }
    step();
    code_ += "' '";
}

void SourceLiteralScanner::readLiteral() {
    int line = line_;
    std::string text;
    step();
    while (at_ < source_.size() && peek() != '"' && peek() != '\n') {
        if (peek() == '\\') {
            step();
            text += unescaped(peek());
        } else {
            text += peek();
        }
        step();
    }
    step();
    record(std::move(text), line);
}

void SourceLiteralScanner::readRawLiteral() {
    int line = line_;
    step();
    std::string delimiter;
    while (at_ < source_.size() && peek() != '(') {
        delimiter += peek();
        step();
    }
    step();
    // For R"ab(x)ab" this is )ab", so a plain )" inside the text doesn't end the literal.
    const std::string closing = ")" + delimiter + "\"";
    size_t end = source_.find(closing, at_);
    if (end == std::string_view::npos) {
        end = source_.size();
    }
    std::string text(source_.substr(at_, end - at_));
    // Steps rather than jumps, so that line ends inside the literal are counted.
    while (at_ < end + closing.size() && at_ < source_.size()) {
        step();
    }
    record(std::move(text), line);
}

std::string SourceLiteralScanner::calleeBefore() const {
    size_t end = code_.find_last_not_of(" \t\r\n");
    if (end == std::string::npos || code_[end] != '(') {
        return "";
    }
    // If '(' is at index 0, end - 1 wraps round to npos; the search then finds the '(' again and
    // the result is empty.
    end = code_.find_last_not_of(" \t\r\n", end - 1);
    if (end == std::string::npos || !isIdentifierChar(code_[end])) {
        return "";
    }
    size_t begin = end;
    while (begin > 0 && isIdentifierChar(code_[begin - 1])) {
        --begin;
    }
    return code_.substr(begin, end - begin + 1);
}

void SourceLiteralScanner::record(std::string text, int line) {
    // Look back before the empty quotes are added below: afterwards the last character is a quote,
    // so a following literal can't take this one's '(' or '+' for its own.
    size_t last = code_.find_last_not_of(" \t\r\n");
    bool joinedOn = last != std::string::npos && code_[last] == '+';
    literals_.push_back({std::move(text), line, calleeBefore(), joinedOn});
    code_ += "\"\"";
}
