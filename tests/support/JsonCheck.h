#pragma once

#include <string>

// A strict JSON reader that only says whether a text is one JSON value (RFC 8259: strings of valid
// UTF-8 without raw control characters, no trailing commas, nothing after the value). The fuzz targets
// and the soak hold every event line and host message to it. It shares no code with the writers it
// checks, so a fault in their escaping cannot hide in it.
class JsonCheck {
public:
    // Empty when the text is valid; otherwise what is wrong and at which byte.
    static std::string problem(const std::string& text);

private:
    explicit JsonCheck(const std::string& text) : text_(text) {}
    bool value(int depth);
    bool object(int depth);
    bool array(int depth);
    bool string();
    bool escape();
    bool utf8Sequence();
    bool number();
    bool digits();
    bool literal(const char* word);
    void skipSpace();
    bool fail(const char* why);
    bool at(char c) const { return pos_ < text_.size() && text_[pos_] == c; }

    const std::string& text_;
    std::size_t pos_ = 0;
    std::string problem_;
};
