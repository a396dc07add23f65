#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

// What the build put in the resource folder: its files and, for every sheet, the names of its frames.
class ResourceCatalog {
public:
    // Problems (a plist that cannot be read) are appended to `problems`.
    static ResourceCatalog load(const std::filesystem::path& dir, std::vector<std::string>& problems);

    void addSheet(const std::string& name, const std::vector<std::string>& frames);
    void addFile(const std::string& name);

    bool hasFile(const std::string& name) const { return files_.count(name) > 0; }
    bool hasSheet(const std::string& name) const { return sheets_.count(name) > 0; }
    // Frames of a sheet; empty for a sheet that was not built.
    const std::set<std::string>& framesOf(const std::string& sheet) const;
    const std::set<std::string>& files() const { return files_; }
    std::vector<std::string> sheetsWithFrame(const std::string& frame) const;

private:
    std::map<std::string, std::set<std::string>> sheets_;
    std::set<std::string> files_;
};
