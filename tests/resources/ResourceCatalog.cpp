/*
 * Indexes a resource folder by file name and by sheet, for lookups in both directions. Loading
 * fills the index through the same two add methods that callers can use to build one by hand.
 */
#include "ResourceCatalog.h"

#include "AtlasReader.h"

ResourceCatalog ResourceCatalog::load(const std::filesystem::path& dir, std::vector<std::string>& problems) {
    ResourceCatalog catalog;
    std::error_code code;
    for (const auto& entry : std::filesystem::directory_iterator(dir, code)) {
        // Subfolders are neither listed nor entered.
        if (!entry.is_regular_file()) {
            continue;
        }
        // Comes before the sheet is read, so an unreadable property list still counts as an
        // existing file.
        catalog.addFile(entry.path().filename().string());
        if (entry.path().extension() != ".plist") {
            continue;
        }
        std::string error;
        std::optional<AtlasSheet> sheet = AtlasReader::read(entry.path(), error);
        if (!sheet) {
            problems.push_back(error);
            continue;
        }
        std::vector<std::string> names;
        for (const AtlasFrame& frame : sheet->frames) {
            names.push_back(frame.name);
        }
        catalog.addSheet(sheet->name, names);
    }
    // Set when the folder could not be opened; the catalog returned is then empty.
    if (code) {
        problems.push_back("cannot list " + dir.string() + ": " + code.message());
    }
    return catalog;
}

void ResourceCatalog::addSheet(const std::string& name, const std::vector<std::string>& frames) {
    // Adding to a known sheet extends it, and repeated frame names collapse into one.
    sheets_[name].insert(frames.begin(), frames.end());
}

void ResourceCatalog::addFile(const std::string& name) {
    files_.insert(name);
}

const std::set<std::string>& ResourceCatalog::framesOf(const std::string& sheet) const {
    // Static, so the returned reference stays valid after the call.
    static const std::set<std::string> none;
    auto found = sheets_.find(sheet);
    return found == sheets_.end() ? none : found->second;
}

std::vector<std::string> ResourceCatalog::sheetsWithFrame(const std::string& frame) const {
    std::vector<std::string> found;
    // The map is ordered, so the sheets come out sorted by name.
    for (const auto& [sheet, frames] : sheets_) {
        if (frames.count(frame)) {
            found.push_back(sheet);
        }
    }
    return found;
}
