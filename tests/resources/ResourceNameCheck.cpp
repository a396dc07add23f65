/*
 * Finds resource names in the game's source that no built file or sheet frame can satisfy.
 * checkTree scans each source file for string literals, works out which sheets each class loads,
 * and passes both to checkSource, which tests the literals one by one through problemWith. A name
 * is matched in full, as a pattern or as an ending, and the three ways share one search in
 * anyCandidate. Inside the check an empty string means no problem; the callers get only the
 * messages.
 */
#include "ResourceNameCheck.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>

namespace {

// Files the game writes at run time rather than loads.
const std::vector<std::string> namesTheGameWrites = {"share.png"};

// The cast to unsigned char is needed because tolower is undefined for negative values, which
// bytes of UTF-8 text can be where char is signed.
std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The size test must come first, or the subtraction would wrap round for a text shorter than the
// ending.
bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// "car_%d.png" or "car_{}.png" as a regular expression; nothing if the name has no placeholder.
std::optional<std::regex> placeholderPattern(const std::string& name) {
    // Anchored at the start because it is tried on the rest of the name from each percent sign:
    // flags, width and precision first, then one of the listed conversion letters.
    static const std::regex conversion(R"(^%[-+ #0-9.]*([diuxXs]))");
    std::string pattern;
    bool placeholders = false;
    for (size_t i = 0; i < name.size(); ++i) {
        std::smatch match;
        std::string rest = name.substr(i);
        if (name[i] == '%' && std::regex_search(rest, match, conversion)) {
            // A string may stand for anything, even nothing. The number conversions share one
            // pattern that takes a minus sign and hex digits, so %d also accepts ff.
            pattern += match[1] == "s" ? ".*" : "-?[0-9a-fA-F]+";
            // Stops on the conversion's last character, as the loop steps past it. In car_%02d.png
            // the match is four long, so i goes from 4 to 7 and the loop resumes at the dot; the
            // result is car_-?[0-9a-fA-F]+\.png, which fits car_03.png.
            i += match.length(0) - 1;
            placeholders = true;
        } else if (name[i] == '{' && name.find('}', i) != std::string::npos) {
            pattern += ".*";
            i = name.find('}', i);
            placeholders = true;
        } else {
            // Other characters stand for themselves, so those with a meaning in a regular
            // expression are escaped; a bare dot would match any character.
            if (std::string("\\^$.|?*+()[]{}").find(name[i]) != std::string::npos) {
                pattern += '\\';
            }
            pattern += name[i];
        }
    }
    if (!placeholders) {
        return std::nullopt;
    }
    return std::regex(pattern);
}

std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& name : names) {
        out += (out.empty() ? "" : ", ") + name;
    }
    return out;
}

} // namespace

const std::vector<std::string>& ResourceNameCheck::sharedSheets() {
    static const std::vector<std::string> shared = {"UIResoure2", "level_image", "level_scene", "aboutscene"};
    return shared;
}

ResourceNameCheck::ResourceNameCheck(const ResourceCatalog& catalog) : catalog_(catalog) {}

// Decided by the ending alone, in any case, so CLICK.WAV is a file name. An Image may be a sheet's
// frame or a file of its own, a File can only be a file, and None is text the check passes over.
ResourceNameCheck::Kind ResourceNameCheck::kindOf(const std::string& name) {
    std::string lowered = lower(name);
    if (endsWith(lowered, ".png") || endsWith(lowered, ".jpg")) {
        return Kind::Image;
    }
    for (const char* extension : {".mp3", ".wav", ".tmx", ".plist"}) {
        if (endsWith(lowered, extension)) {
            return Kind::File;
        }
    }
    return Kind::None;
}

// initWithTextureName gets the bare sheet name and addSheet the plist's file name, so the ending
// is cut off the latter: hud.plist becomes hud. The list may hold a sheet twice, which does no
// harm to the search.
std::vector<std::string> ResourceNameCheck::sheetsLoadedBy(const std::vector<SourceLiteral>& literals) {
    std::vector<std::string> sheets;
    for (const SourceLiteral& literal : literals) {
        if (literal.callee == "initWithTextureName") {
            sheets.push_back(literal.text);
        }
        // A class that adds a sheet to the frame cache itself loads it too.
        const std::string plist = ".plist";
        bool added = literal.callee == "addSheet" && literal.text.size() > plist.size() &&
                     literal.text.compare(literal.text.size() - plist.size(), plist.size(), plist) == 0;
        if (added) {
            sheets.push_back(literal.text.substr(0, literal.text.size() - plist.size()));
        }
    }
    return sheets;
}

// Takes the comparison as a function, so full names, patterns and endings all search the same
// places. Files are tried for both kinds; frames only for images, and only in the shared sheets
// and those the class loads, so a frame that exists in some other sheet is still refused.
bool ResourceNameCheck::anyCandidate(Kind kind, const std::vector<std::string>& ownSheets,
                                     const std::function<bool(const std::string&)>& accepts) const {
    if (std::any_of(catalog_.files().begin(), catalog_.files().end(), accepts)) {
        return true;
    }
    if (kind != Kind::Image) {
        return false;
    }
    std::vector<std::string> sheets = sharedSheets();
    sheets.insert(sheets.end(), ownSheets.begin(), ownSheets.end());
    return std::any_of(sheets.begin(), sheets.end(), [&](const std::string& sheet) {
        const auto& frames = catalog_.framesOf(sheet);
        return std::any_of(frames.begin(), frames.end(), accepts);
    });
}

// Wording for the messages only. It must name the same places anyCandidate searches, so a change
// to one needs a change to the other.
std::string ResourceNameCheck::whereToLook(Kind kind, const std::vector<std::string>& ownSheets) {
    if (kind == Kind::File) {
        return "the files of the resource folder";
    }
    std::string where = "the frames of " + joined(sharedSheets());
    if (!ownSheets.empty()) {
        where += " or of this class's sheet " + joined(ownSheets);
    }
    return where + ", or the image files of the resource folder";
}

// Returns an empty string when the name is fine. A placeholder is looked for first, then whether
// the literal is joined onto other text, and only then is the name compared in full.
std::string ResourceNameCheck::problemWith(const SourceLiteral& literal,
                                           const std::vector<std::string>& ownSheets) const {
    const std::string& name = literal.text;
    Kind kind = kindOf(name);
    if (kind == Kind::None ||
        std::find(namesTheGameWrites.begin(), namesTheGameWrites.end(), name) != namesTheGameWrites.end()) {
        return "";
    }
    std::optional<std::regex> pattern = placeholderPattern(name);
    if (pattern) {
        // regex_match has to cover the whole candidate, so the pattern needs no anchors and a name
        // with something extra at either end does not fit.
        auto matches = [&](const std::string& candidate) { return std::regex_match(candidate, *pattern); };
        return anyCandidate(kind, ownSheets, matches)
                   ? ""
                   : "no name in " + whereToLook(kind, ownSheets) + " fits \"" + name + "\"";
    }
    // Only the tail of a joined name is known from the source: with "_off.png" added to a
    // variable, any candidate ending in _off.png will do.
    if (literal.joinedOn) {
        auto ends = [&](const std::string& candidate) { return endsWith(candidate, name); };
        return anyCandidate(kind, ownSheets, ends)
                   ? ""
                   : "no name in " + whereToLook(kind, ownSheets) + " ends with \"" + name + "\"";
    }
    auto same = [&](const std::string& candidate) { return candidate == name; };
    if (anyCandidate(kind, ownSheets, same)) {
        return "";
    }
    std::string problem = "\"" + name + "\" is not among " + whereToLook(kind, ownSheets);
    // A frame found in a sheet this class does not load is still a problem, but the message names
    // that sheet, since the cause is then a missing load and not a misspelt name.
    std::vector<std::string> elsewhere = catalog_.sheetsWithFrame(name);
    if (!elsewhere.empty()) {
        problem += " (it is a frame of " + joined(elsewhere) + ", which this class does not load)";
    }
    return problem;
}

std::vector<std::string> ResourceNameCheck::checkSource(const std::string& shownName,
                                                        const std::vector<SourceLiteral>& literals,
                                                        const std::vector<std::string>& ownSheets) const {
    std::vector<std::string> problems;
    for (const SourceLiteral& literal : literals) {
        std::string problem;
        // A sheet name has no extension, so problemWith would pass it over as plain text; it is
        // looked up among the sheets here instead. Other literals, and sheet names that were
        // built, take the second branch.
        if (literal.callee == "initWithTextureName" && !catalog_.hasSheet(literal.text)) {
            problem = "initWithTextureName(\"" + literal.text + "\"): no sheet " + literal.text +
                      ".plist was built";
        } else {
            problem = problemWith(literal, ownSheets);
        }
        if (!problem.empty()) {
            problems.push_back(shownName + ":" + std::to_string(literal.line) + ": " + problem);
        }
    }
    return problems;
}

std::vector<std::string> ResourceNameCheck::checkTree(const std::filesystem::path& root,
                                                      const std::filesystem::path& shownFrom) const {
    // Keyed by path, so problems come out sorted by file however the folder is walked.
    std::map<std::filesystem::path, std::vector<SourceLiteral>> sources;
    // With the error code a root that does not exist gives no sources and no problems; the caller
    // has to make sure it is there.
    std::error_code code;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root, code)) {
        auto extension = entry.path().extension();
        if (entry.is_regular_file() && (extension == ".cpp" || extension == ".h")) {
            sources[entry.path()] = SourceLiteralScanner::scan(readText(entry.path()));
        }
    }
    // A class's header and source share the sheet its initialisation loads.
    std::map<std::filesystem::path, std::vector<std::string>> sheetsOfClass;
    for (const auto& [file, literals] : sources) {
        auto loaded = sheetsLoadedBy(literals);
        // Classes/Foo.h and Classes/Foo.cpp both become Classes/Foo and so add to one list.
        auto& sheets = sheetsOfClass[std::filesystem::path(file).replace_extension()];
        sheets.insert(sheets.end(), loaded.begin(), loaded.end());
    }
    std::vector<std::string> problems;
    // A second pass, because the sheets of both files must be known before either is checked:
    // Foo.cpp comes before Foo.h, and may use frames of a sheet that only the header loads.
    for (const auto& [file, literals] : sources) {
        const auto& own = sheetsOfClass[std::filesystem::path(file).replace_extension()];
        auto found = checkSource(std::filesystem::relative(file, shownFrom).string(), literals, own);
        problems.insert(problems.end(), found.begin(), found.end());
    }
    return problems;
}
