/*
 * Gives a test a uniquely named directory under the system's temporary folder, hands out paths
 * inside it through path() and file(), and deletes it when the object goes out of scope.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace platformtest {

// A fresh directory for one test, removed with everything in it (even made read-only) afterwards.
class PlatformScratchDir {
public:
    PlatformScratchDir() {
        // mkdtemp writes the chosen name over the six X's in place, hence a mutable string.
        std::string pattern = (std::filesystem::temp_directory_path() / "wobblix-platform-XXXXXX").string();
        if (char* made = ::mkdtemp(pattern.data())) {
            path_ = made;
        }
    }
    ~PlatformScratchDir() {
        std::error_code error;
        // The loop body runs before the iterator steps into an entry, so a locked subdirectory has
        // its owner rights back in time to be walked and emptied.
        for (auto& entry : std::filesystem::recursive_directory_iterator(path_, error)) {
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, error);
        }
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, error);
        std::filesystem::remove_all(path_, error);
    }
    PlatformScratchDir(const PlatformScratchDir&) = delete;
    PlatformScratchDir& operator=(const PlatformScratchDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

} // namespace platformtest
