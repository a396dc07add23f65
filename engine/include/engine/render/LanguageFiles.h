#pragma once

#include <string>

namespace engine {

// Pictures with words in them come in the game's Chinese and, beside them, in English: "sign.png" has its
// English twin in "sign.en.png", a sheet "level.plist" in "level.en.plist". A picture without words has no
// twin, and then the Chinese one serves every language.
class LanguageFiles {
public:
    // The English twin's name: ".en" before the file's extension.
    static std::string englishName(const std::string& file);
    // The file to load for the language the player reads: the English twin when English is read and the
    // twin exists among the resources, else the file itself.
    static std::string forCurrentLanguage(const std::string& file);
    // Whether a resource file exists, asked quietly: most pictures have no twin, and that is no fault.
    static bool exists(const std::string& file);
};

} // namespace engine
