#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tools {

// Command line of the packer:
//   sheetpack --name SHEET --out DIR [--preview PREVIEW.png] [--webp] SVG...
//   sheetpack --image OUT.png [--webp] SVG
// --webp writes the sheet or image as lossless WebP under the same .png name; the preview stays PNG.
struct SheetPackOptions {
    std::string sheetName;
    std::filesystem::path outputDir;
    std::filesystem::path previewFile;
    std::filesystem::path imageFile;
    std::vector<std::filesystem::path> sources;
    bool webp = false;

    bool singleImage() const { return !imageFile.empty(); }

    static std::optional<SheetPackOptions> parse(const std::vector<std::string>& arguments,
                                                 std::string& error);
    static const char* usage();
};

} // namespace tools
