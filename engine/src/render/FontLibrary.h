#pragma once

#include "render/FontResolver.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace engine {

// Open fonts, one handle per face, opened from its file once and set to each size asked for; names
// resolved once per resource folder.
class FontLibrary {
public:
    static FontLibrary& shared();
    ~FontLibrary();

    // Null (one log line per name) when the name leads to no font that opens. In English a name the font
    // map gives a face of its own ("en:fzktjt.ttf") draws in that face, so that English is never set in the
    // Latin letters of a Chinese face; text with Chinese characters in it keeps the name's face, the one
    // that has them.
    TTF_Font* font(const std::string& name, float size, const std::string& text);
    // How many times a face was opened from its file.
    int opens() const { return opens_; }

private:
    struct OpenFace {
        TTF_Font* font = nullptr;
        int size = 0;
    };

    FontLibrary() = default;
    const std::optional<FontFace>& face(const std::string& name);
    TTF_Font* sized(const FontFace& face, int size);
    const std::optional<FontFace>& faceFor(const std::string& name, const std::string& text);

    bool ready_ = false;
    int opens_ = 0;
    std::map<std::pair<std::string, std::string>, std::optional<FontFace>> faces_;
    std::map<FontFace, OpenFace> open_;
    std::set<std::string> reported_;
};

} // namespace engine
