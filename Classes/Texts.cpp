/*
 * Looks up Chinese texts in an English catalogue that is read on first need and then kept. Outside
 * English, or for an empty text, the lookup is skipped and the text comes back as it is. The held
 * catalogue is tied to the resource root it was read under, and a change of root causes a new
 * read.
 */
#include "Texts.h"

#include "engine/app/Stage.h"
#include "engine/base/Language.h"
#include "engine/base/Log.h"
#include "engine/base/TextCatalogue.h"
#include "engine/platform/ResourcePaths.h"

#include <fstream>
#include <optional>
#include <set>
#include <sstream>

namespace {

constexpr const char* CatalogueName = "en.po";
// Far more than the catalogue will ever hold: a bigger file is not a catalogue.
constexpr std::streamoff MostCatalogueBytes = 4 << 20;

struct Loaded {
    std::string root;
    engine::TextCatalogue catalogue;
};

std::optional<Loaded>& loaded() {
    static std::optional<Loaded> catalogue;
    return catalogue;
}

std::optional<std::string> fileText(const std::string& path, std::string& problem) {
    // Opening at the end lets tellg give the size, so the limit is checked before any content is
    // read; the later seek to 0 is needed to read from the start.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        problem = "cannot be opened";
        return std::nullopt;
    }
    if (in.tellg() > MostCatalogueBytes) {
        problem = "is too large";
        return std::nullopt;
    }
    in.seekg(0);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// An unreadable catalogue is told once, then the game goes on in Chinese.
engine::TextCatalogue readCatalogue() {
    std::string path = engine::Stage::resources().resolve(CatalogueName);
    std::string problem;
    engine::TextCatalogue catalogue;
    std::optional<std::string> text = fileText(path, problem);
    if (text && catalogue.read(*text, problem)) {
        return catalogue;
    }
    engine::Log::error("English texts unavailable, showing Chinese: " + path + " " + problem);
    return engine::TextCatalogue();
}

} // namespace

std::string Texts::shown(const std::string& chinese) {
    if (!engine::Language::isEnglish() || chinese.empty()) {
        return chinese;
    }
    const std::string* translation = english(chinese);
    return translation ? *translation : chinese;
}

void Texts::forget() {
    loaded().reset();
}

const std::string* Texts::english(const std::string& chinese) {
    const std::string& root = engine::Stage::resources().root();
    std::optional<Loaded>& current = loaded();
    // A failed read is stored as well, as an empty catalogue, so the file is not tried again for
    // each text shown.
    if (!current || current->root != root) {
        current = Loaded{root, readCatalogue()};
    }
    const std::string* found = current->catalogue.find(chinese);
    static std::set<std::string> missing;
    // An empty catalogue gives no warnings here. The set outlives a reload, so a missing text is
    // reported once per run.
    if (!found && current->catalogue.size() > 0 && missing.insert(chinese).second) {
        engine::Log::warning("no English for \"" + chinese + "\"");
    }
    return found;
}
