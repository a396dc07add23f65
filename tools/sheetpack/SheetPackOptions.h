#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tools {

// Command line of the packer:
//   sheetpack --name SHEET --out DIR [--preview PREVIEW.png] SVG...
//   sheetpack --image OUT.png SVG
struct SheetPackOptions {
    std::string sheetName;
    std::filesystem::path outputDir;
    std::filesystem::path previewFile;
    std::filesystem::path imageFile;
    std::vector<std::filesystem::path> sources;

    bool singleImage() const { return !imageFile.empty(); }

    static std::optional<SheetPackOptions> parse(const std::vector<std::string>& arguments,
                                                 std::string& error);
    static const char* usage();
};

} // namespace tools
