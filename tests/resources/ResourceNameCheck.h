#pragma once

#include "ResourceCatalog.h"
#include "SourceLiteralScanner.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// Checks that every resource name the game's code spells out exists in what the build produced: frames in a
// shared sheet or in the sheet the same class loads, images, sounds, maps and frame lists as files.
// Each problem reads "file:line: what is wrong".
class ResourceNameCheck {
public:
    static const std::vector<std::string>& sharedSheets();

    explicit ResourceNameCheck(const ResourceCatalog& catalog);

    // Every .cpp and .h under `root`; file names are shown relative to `shownFrom`.
    std::vector<std::string> checkTree(const std::filesystem::path& root,
                                       const std::filesystem::path& shownFrom) const;
    // One file, whose class loads the sheets `ownSheets` (see sheetsLoadedBy).
    std::vector<std::string> checkSource(const std::string& shownName,
                                         const std::vector<SourceLiteral>& literals,
                                         const std::vector<std::string>& ownSheets) const;
    // The sheets named by initWithTextureName("...") and addSheet("....plist") calls.
    static std::vector<std::string> sheetsLoadedBy(const std::vector<SourceLiteral>& literals);

private:
    enum class Kind { None, Image, File };

    static Kind kindOf(const std::string& name);
    std::string problemWith(const SourceLiteral& literal, const std::vector<std::string>& ownSheets) const;
    bool anyCandidate(Kind kind, const std::vector<std::string>& ownSheets,
                      const std::function<bool(const std::string&)>& accepts) const;
    static std::string whereToLook(Kind kind, const std::vector<std::string>& ownSheets);

    const ResourceCatalog& catalog_;
};
