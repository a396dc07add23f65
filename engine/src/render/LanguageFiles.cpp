/*
 * Picks the English variant of a resource file when the language is English and that variant
 * exists, and otherwise keeps the name given.
 */
#include "engine/render/LanguageFiles.h"

#include "engine/app/Stage.h"
#include "engine/base/Language.h"
#include "engine/platform/ResourcePaths.h"

#include <filesystem>
#include <system_error>

namespace engine {

std::string LanguageFiles::englishName(const std::string& file) {
    std::size_t dot = file.rfind('.');
    std::size_t slash = file.rfind('/');
    // A dot before the last slash belongs to a folder: "v1.2/readme" becomes "v1.2/readme.en",
    // while "ui/title.png" becomes "ui/title.en.png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return file + ".en";
    }
    return file.substr(0, dot) + ".en" + file.substr(dot);
}

std::string LanguageFiles::forCurrentLanguage(const std::string& file) {
    if (!Language::isEnglish() || file.empty()) {
        return file;
    }
    std::string english = englishName(file);
    return exists(english) ? english : file;
}

bool LanguageFiles::exists(const std::string& file) {
    std::error_code error;
    // With an error code, a failed lookup counts as absent instead of throwing.
    return std::filesystem::is_regular_file(Stage::resources().resolve(file), error);
}

} // namespace engine
