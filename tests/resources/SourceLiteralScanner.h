#pragma once

#include <string>
#include <string_view>
#include <vector>

// A string literal as written in C++ source, with where it stands.
struct SourceLiteral {
    std::string text; // the characters it stands for, escapes resolved
    int line = 0;
    // The function it is the first argument of ("initWithTextureName" in `x.initWithTextureName("a")`), if
    // any.
    std::string callee;
    // Written after a '+': only the end of a name put together at run time.
    bool joinedOn = false;
};

// Finds the string literals of C++ source text, skipping comments and character literals, so that a name in
// a comment is not taken for one the code uses.
class SourceLiteralScanner {
public:
    static std::vector<SourceLiteral> scan(std::string_view source);

private:
    explicit SourceLiteralScanner(std::string_view source) : source_(source) {}

    void run();
    void skipLineComment();
    void skipBlockComment();
    void skipCharLiteral();
    void readLiteral();
    void readRawLiteral();
    void record(std::string text, int line);
    std::string calleeBefore() const;
    char peek(size_t ahead = 0) const { return at_ + ahead < source_.size() ? source_[at_ + ahead] : '\0'; }
    void step();

    std::string_view source_;
    size_t at_ = 0;
    int line_ = 1;
    std::string code_; // what has been read outside comments and literals
    std::vector<SourceLiteral> literals_;
};
