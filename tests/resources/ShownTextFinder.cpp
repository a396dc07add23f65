#include "ShownTextFinder.h"

#include "SourceLiteralScanner.h"

namespace {

std::string_view lineAt(std::string_view source, int number) {
    size_t start = 0;
    for (int line = 1; line < number && start != std::string_view::npos; ++line) {
        start = source.find('\n', start);
        start = start == std::string_view::npos ? start : start + 1;
    }
    if (start == std::string_view::npos) {
        return {};
    }
    return source.substr(start, source.find('\n', start) - start);
}

// Code points of UTF-8 text, enough to tell CJK characters and full-width marks from the rest.
char32_t decode(std::string_view text, size_t& at) {
    unsigned char lead = static_cast<unsigned char>(text[at]);
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    char32_t point = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int i = 0; i < extra && at + 1 < text.size(); ++i) {
        point = (point << 6) | (static_cast<unsigned char>(text[++at]) & 0x3F);
    }
    ++at;
    return point;
}

// A language's name in its own words, shown so in every language: the information screen's switch.
bool isLanguageName(const std::string& text) {
    return text == "中文";
}

} // namespace

bool ShownTextFinder::hasChinese(std::string_view text) {
    for (size_t at = 0; at < text.size();) {
        char32_t point = decode(text, at);
        if ((point >= 0x4E00 && point <= 0x9FFF) || (point >= 0x3000 && point <= 0x303F) ||
            (point >= 0xFF00 && point <= 0xFFEF)) {
            return true;
        }
    }
    return false;
}

std::vector<ShownTextFinder::Found> ShownTextFinder::find(std::string_view source) {
    std::vector<Found> found;
    for (const SourceLiteral& literal : SourceLiteralScanner::scan(source)) {
        if (hasChinese(literal.text) && !isLanguageName(literal.text) &&
            lineAt(source, literal.line).find("Log::") == std::string_view::npos) {
            found.push_back({literal.text, literal.line});
        }
    }
    return found;
}
