#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

// The texts of one translation, read from the gettext catalogue translators work in (a .po file): each
// original text leads to its translation. The file is read as it stands, so a translator's edit shows on
// the next start without a compiler.
class TextCatalogue {
public:
    // Takes every translated entry of the catalogue text. Entries marked fuzzy or left untranslated are
    // skipped, as gettext skips them. A malformed catalogue gives false, nothing kept, and the line at fault
    // in `problem`.
    bool read(std::string_view poText, std::string& problem);
    // Null when the catalogue has no translation for the text.
    const std::string* find(const std::string& original) const;
    std::size_t size() const { return entries_.size(); }

private:
    std::unordered_map<std::string, std::string> entries_;
};

} // namespace engine
