#pragma once

#include "render/FontResolver.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace engine {

// Open fonts, by file, face and pixel size; names resolved once per resource folder.
class FontLibrary {
public:
    static FontLibrary& shared();
    ~FontLibrary();

    // Null (one log line per name) when the name leads to no font that opens. In English a name the font
    // map gives a face of its own ("en:fzktjt.ttf") draws in that face, so that English is never set in the
    // Latin letters of a Chinese face; text with Chinese characters in it keeps the name's face, the one
    // that has them.
    TTF_Font* font(const std::string& name, float size, const std::string& text);

private:
    FontLibrary() = default;
    const std::optional<FontFace>& face(const std::string& name);
    const std::optional<FontFace>& faceFor(const std::string& name, const std::string& text);
    static bool hasChinese(const std::string& text);
    TTF_Font* open(const FontFace& face, int size);

    bool ready_ = false;
    std::map<std::pair<std::string, std::string>, std::optional<FontFace>> faces_;
    std::map<std::tuple<std::string, int, int>, TTF_Font*> fonts_;
    std::set<std::string> reported_;
};

} // namespace engine
