#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct AtlasFrame {
    std::string name;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct AtlasSheet {
    std::string name; // the plist's stem
    std::string textureFile;
    int width = 0;
    int height = 0;
    std::vector<AtlasFrame> frames; // in file order, a repeated name kept as often as it appears
};

// Reads a sheet's property list the way a loader sees it, without merging repeated keys, so that two frames
// with one name can be found.
class AtlasReader {
public:
    static std::optional<AtlasSheet> read(const std::filesystem::path& plist, std::string& error);
};
