#pragma once

#include <optional>
#include <string>

namespace engine {

struct FontFace {
    std::string path;
    int index = 0; // face in a collection (.ttc)
    bool operator<(const FontFace& other) const {
        return path != other.path ? path < other.path : index < other.index;
    }
};

// Turns a font name the game uses ("fzktjt.ttf", "Arial") into a font file: the resource folder's
// fonts/fontmap.txt first, then a file of that name in fonts/, then fontconfig. A name fontconfig does not
// know gets a font that covers Simplified Chinese, since that is what the game writes.
class FontResolver {
public:
    static std::optional<FontFace> resolve(const std::string& name, const std::string& resourceDir);
    // Only what the font map says: for names of the map's own ("en:fzktjt.ttf"), which nothing else knows.
    static std::optional<FontFace> fromMap(const std::string& name, const std::string& resourceDir);

private:
    static std::optional<FontFace> fromFontMap(const std::string& name, const std::string& fontsDir);
    static std::optional<FontFace> fromFontsFolder(const std::string& name, const std::string& fontsDir);
    static std::optional<FontFace> fromFontconfig(const std::string& name);
};

} // namespace engine
