/*
 * Looks a template up by the name the map gives it and reads the file on the first request only.
 * The outcome, a parsed object or the reason there is none, stays in entries_ and answers later
 * requests.
 */
#include "tiled/TmxTemplates.h"

#include "base/ParseXmlDocument.h"
#include "base/ReadWholeFile.h"

#include <filesystem>
#include <tinyxml2.h>

namespace engine {

namespace {

constexpr std::size_t kMaxTemplateBytes = 1u << 20;

} // namespace

const TmxObjectLook* TmxTemplates::find(const std::string& source, std::string& problem) {
    auto found = entries_.find(source);
    if (found == entries_.end()) {
        // Only new names are refused at the limit; names already in entries_ still get their
        // answer. Failed reads count towards it too.
        if (entries_.size() >= kMostFiles) {
            problem = "more than " + std::to_string(kMostFiles) + " template files";
            return nullptr;
        }
        // A failure is stored like a success, so a broken file named by many objects is opened
        // once.
        found = entries_.emplace(source, read(source)).first;
    }
    problem = found->second.problem;
    // The pointer leads into a std::map node, which later insertions do not move.
    return found->second.look ? &*found->second.look : nullptr;
}

TmxTemplates::Entry TmxTemplates::read(const std::string& source) const {
    Entry entry;
    if (folder_.empty() || source.empty()) {
        entry.problem = "not beside a map file";
        return entry;
    }
    std::string path = (std::filesystem::path(folder_) / source).lexically_normal().string();
    std::optional<std::string> bytes = readWholeFile(path, kMaxTemplateBytes, entry.problem);
    tinyxml2::XMLDocument document;
    if (!bytes || !parseXmlDocument(document, *bytes, entry.problem)) {
        return entry;
    }
    const tinyxml2::XMLElement* root = document.RootElement();
    const tinyxml2::XMLElement* object = root != nullptr && std::string_view(root->Name()) == "template"
                                             ? root->FirstChildElement("object")
                                             : nullptr;
    if (object == nullptr) {
        entry.problem = "no <template> with an <object>";
        return entry;
    }
    TmxObjectLook look;
    look.readOver(object, entry.problem);
    // A look that met a problem is discarded whole, so find() never returns a half-read one.
    if (entry.problem.empty()) {
        entry.look = std::move(look);
    }
    return entry;
}

} // namespace engine
