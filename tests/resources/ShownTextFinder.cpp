/*
 * Narrows the scanner's string literals down to Chinese ones, going back to the source line of
 * each to see whether it logs.
 */
#include "ShownTextFinder.h"

#include "SourceLiteralScanner.h"
#include "engine/base/Utf8.h"

namespace {

// Lines count from 1 and come without their newline; a number past the end gives an empty view. On
// a last line without a newline, substr cuts the oversized length.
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

// A language's name in its own words, shown so in every language: the information screen's switch.
bool isLanguageName(const std::string& text) {
    return text == "中文";
}

} // namespace

bool ShownTextFinder::hasChinese(std::string_view text) {
    return engine::Utf8::hasChinese(text);
}

std::vector<ShownTextFinder::Found> ShownTextFinder::find(std::string_view source) {
    std::vector<Found> found;
    for (const SourceLiteral& literal : SourceLiteralScanner::scan(source)) {
        // The line is looked up last, since lineAt walks from the start of the source.
        if (hasChinese(literal.text) && !isLanguageName(literal.text) &&
            lineAt(source, literal.line).find("Log::") == std::string_view::npos) {
            found.push_back({literal.text, literal.line});
        }
    }
    return found;
}
