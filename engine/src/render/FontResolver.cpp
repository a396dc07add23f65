/*
 * Finds the file and face index behind a font name. resolve() asks its sources in turn and stops
 * at the first that answers; std::nullopt from one passes the name on to the next. Nothing is
 * remembered here: each lookup in the font map reads the file again, so callers that ask often
 * should keep the answer.
 */
#include "render/FontResolver.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif
#include <fstream>
#include <sstream>

namespace engine {

namespace {

bool isFile(const std::string& path) {
    // With an error code the check does not throw; a path that cannot be examined counts as no
    // file.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

std::string withoutFontExtension(const std::string& name) {
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    for (const char* extension : {".ttf", ".ttc", ".otf", ".otc"}) {
        std::string ext = extension;
        // Compared in lower case but cut from the original: "Arial.TTF" gives "Arial". A name that
        // is nothing but an extension stays whole.
        if (lower.size() > ext.size() && lower.compare(lower.size() - ext.size(), ext.size(), ext) == 0) {
            return name.substr(0, name.size() - ext.size());
        }
    }
    return name;
}

#ifndef __EMSCRIPTEN__
// fontconfig's best match for the pattern, built by hand: a family like "MarkerFelt-Thin" must not be
// read as fontconfig's "family-size" syntax.
std::optional<FontFace> match(const char* family, const char* language) {
    // Either argument may be null; with both null this asks for fontconfig's default font.
    FcPattern* pattern = FcPatternCreate();
    if (family) {
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    }
    if (language) {
        FcLangSet* languages = FcLangSetCreate();
        FcLangSetAdd(languages, reinterpret_cast<const FcChar8*>(language));
        FcPatternAddLangSet(pattern, FC_LANG, languages);
        // The pattern holds its own copy of the set.
        FcLangSetDestroy(languages);
    }
    // FcFontMatch expects a pattern that has been through both substitutions.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    std::optional<FontFace> face;
    FcChar8* file = nullptr;
    int index = 0;
    if (found && FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch) {
        FcPatternGetInteger(found, FC_INDEX, 0, &index);
        // `file` points into `found`, so the path is copied before that pattern is destroyed.
        face = FontFace{reinterpret_cast<const char*>(file), index};
    }
    if (found) {
        FcPatternDestroy(found);
    }
    return face;
}
#endif

} // namespace

std::optional<FontFace> FontResolver::fromMap(const std::string& name, const std::string& resourceDir) {
    // An empty resource folder stands for the current directory, giving ./fonts.
    return fromFontMap(name, (resourceDir.empty() ? std::string(".") : resourceDir) + "/fonts");
}

std::optional<FontFace> FontResolver::resolve(const std::string& name, const std::string& resourceDir) {
    std::string fontsDir = (resourceDir.empty() ? std::string(".") : resourceDir) + "/fonts";
    if (auto face = fromFontMap(name, fontsDir)) {
        return face;
    }
    if (auto face = fromFontsFolder(name, fontsDir)) {
        return face;
    }
    return fromFontconfig(name);
}

std::optional<FontFace> FontResolver::fromFontMap(const std::string& name, const std::string& fontsDir) {
    // Each line holds name, path and face index, parted by tabs. In res/fonts, a line of "a.ttf",
    // "b.ttc" and "2" maps a.ttf to face 2 of res/fonts/b.ttc. Without a map file the loop does
    // not run.
    std::ifstream in(fontsDir + "/fontmap.txt");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string mapped, path, index;
        // The name must match exactly, case included; a line without a path is passed over.
        if (!std::getline(fields, mapped, '\t') || mapped != name || !std::getline(fields, path, '\t')) {
            continue;
        }
        std::getline(fields, index);
        if (!path.empty() && path[0] != '/') {
            path = fontsDir + "/" + path;
        }
        // A path that is no file does not end the search: a later line for the same name may still
        // answer.
        if (isFile(path)) {
            // A missing or unreadable index reads as 0, and a negative one is raised to 0.
            return FontFace{path, std::max(0, std::atoi(index.c_str()))};
        }
    }
    return std::nullopt;
}

std::optional<FontFace> FontResolver::fromFontsFolder(const std::string& name, const std::string& fontsDir) {
    // Only files directly in the folder are meant, so a name with a slash is left to the next
    // source.
    if (name.empty() || name.find('/') != std::string::npos) {
        return std::nullopt;
    }
    std::string path = fontsDir + "/" + name;
    return isFile(path) ? std::optional<FontFace>(FontFace{path, 0}) : std::nullopt;
}

std::optional<FontFace> FontResolver::fromFontconfig(const std::string& name) {
#ifdef __EMSCRIPTEN__
    // The site carries its fonts and their map; there is nothing installed to ask.
    (void)name;
    return std::nullopt;
#else
    if (!FcInit()) {
        return std::nullopt;
    }
    std::string family = withoutFontExtension(name);
    std::optional<FontFace> named = match(family.c_str(), nullptr);
    // fontconfig answers its default font for a family it has never heard of.
    std::optional<FontFace> fallback = match(nullptr, nullptr);
    // Path and index are both compared, since two faces of one collection share a path. An answer
    // equal to the default counts as unknown.
    bool known = named && (!fallback || named->path != fallback->path || named->index != fallback->index);
    return known ? named : match(nullptr, "zh-cn");
#endif
}

} // namespace engine
