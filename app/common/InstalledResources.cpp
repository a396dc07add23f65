#include "common/InstalledResources.h"

#include <filesystem>
#include <system_error>

namespace {
// A file every build of the resources has; a folder without it is not ours.
constexpr const char* Marker = "UIResoure2.plist";
} // namespace

std::string InstalledResources::besideProgram() {
    std::error_code error;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : besideProgram(program.string());
}

std::string InstalledResources::besideProgram(const std::string& programPath) {
    std::filesystem::path folder =
        std::filesystem::path(programPath).parent_path().parent_path() / "share/wobblix";
    std::error_code error;
    return std::filesystem::is_regular_file(folder / Marker, error) ? folder.string() : std::string();
}
