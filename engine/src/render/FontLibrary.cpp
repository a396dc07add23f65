/*
 * Hands out SDL_ttf fonts for a name, a size and the text to be set. A request starts SDL_ttf if
 * needed, turns the name into a face through `faces_`, then takes that face's handle from `open_`
 * and sets it to the size. Names that lead to the same face share one handle, so the size a caller
 * gets holds only until the next request for that face. A name that resolved to nothing and a face
 * that did not open are remembered too, and not tried again.
 */
#include "render/FontLibrary.h"

#include "engine/app/Stage.h"
#include "engine/base/Language.h"
#include "engine/base/Log.h"
#include "engine/base/Utf8.h"
#include "engine/platform/ResourcePaths.h"

#include <SDL2/SDL_ttf.h>
#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Sizes past this are mistakes; FreeType would spend seconds and megabytes on them.
constexpr int MaxPixelSize = 512;

} // namespace

FontLibrary& FontLibrary::shared() {
    static FontLibrary library;
    return library;
}

FontLibrary::~FontLibrary() {
    for (auto& [key, face] : open_) {
        if (face.font) {
            TTF_CloseFont(face.font);
        }
    }
    // TTF_CloseFont needs the library still running, so this comes after the last handle is
    // closed.
    if (ready_) {
        TTF_Quit();
    }
}

TTF_Font* FontLibrary::font(const std::string& name, float size, const std::string& text) {
    if (!ready_) {
        ready_ = TTF_Init() == 0;
        if (!ready_) {
            Log::error(std::string("Fonts unavailable: ") + TTF_GetError());
            return nullptr;
        }
    }
    const std::optional<FontFace>& found = faceFor(name, text);
    // NaN and infinity become 1, as lround has no defined answer for them. The rest is clamped,
    // then rounded: 0.2 gives 1, 17.5 gives 18, 9000 gives 512.
    float pixels = std::isfinite(size) ? std::clamp(size, 1.0f, static_cast<float>(MaxPixelSize)) : 1.0f;
    TTF_Font* font = found ? sized(*found, static_cast<int>(std::lround(pixels))) : nullptr;
    if (!font && reported_.insert(name).second) {
        Log::warning("Font " + name +
                     (found ? " (" + found->path + ") could not be opened" : " was not found"));
    }
    return font;
}

const std::optional<FontFace>& FontLibrary::face(const std::string& name) {
    std::pair<std::string, std::string> key(Stage::resources().root(), name);
    auto found = faces_.find(key);
    if (found == faces_.end()) {
        found = faces_.emplace(key, FontResolver::resolve(name, key.first)).first;
    }
    // A std::map keeps its entries in place, so this reference outlives later insertions.
    return found->second;
}

const std::optional<FontFace>& FontLibrary::faceFor(const std::string& name, const std::string& text) {
    if (!Language::isEnglish() || Utf8::hasChinese(text)) {
        return face(name);
    }
    std::string english = std::string(Language::tag(Language::Code::English)) + ":" + name;
    std::pair<std::string, std::string> key(Stage::resources().root(), english);
    auto found = faces_.find(key);
    if (found == faces_.end()) {
        std::optional<FontFace> own = FontResolver::fromMap(english, key.first);
        // Stored under the prefixed key even when the plain name's face is used, so the map file
        // is searched for it once.
        found = faces_.emplace(key, own ? own : face(name)).first;
    }
    return found->second;
}

// Opening a face parses its tables again, well over a millisecond for the CJK collection; a new size on
// the open face costs a tenth of that.
TTF_Font* FontLibrary::sized(const FontFace& face, int size) {
    auto found = open_.find(face);
    if (found == open_.end()) {
        ++opens_;
        found =
            open_.emplace(face, OpenFace{TTF_OpenFontIndex(face.path.c_str(), size, face.index), size}).first;
    }
    OpenFace& opened = found->second;
    if (opened.font && opened.size != size) {
        if (TTF_SetFontSize(opened.font, size) != 0) {
            Log::warning(
                Log::format("Font %s could not take size %d: %s", face.path.c_str(), size, TTF_GetError()));
            // `opened.size` keeps its old value, so the next request for the refused size tries
            // again.
            return nullptr;
        }
        opened.size = size;
    }
    return opened.font;
}

} // namespace engine
