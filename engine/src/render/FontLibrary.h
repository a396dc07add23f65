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

    // The face at that pixel size, until the next call asks another size of it: text is measured and drawn
    // at once. Null (one log line per name) when the name leads to no font that opens.
    TTF_Font* font(const std::string& name, float size);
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

    bool ready_ = false;
    int opens_ = 0;
    std::map<std::pair<std::string, std::string>, std::optional<FontFace>> faces_;
    std::map<FontFace, OpenFace> open_;
    std::set<std::string> reported_;
};

} // namespace engine
