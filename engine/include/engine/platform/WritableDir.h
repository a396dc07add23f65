#pragma once

#include <string>

namespace engine {

// Where the application may write (settings, the screenshot). By default the per-user data directory;
// if that cannot be made, a directory under the system's temp dir, so writes still land somewhere.
class WritableDir {
public:
    // Always ends with '/'. The directory is created on first use.
    const std::string& path() const;

    // Uses dir instead of the default (created if missing); an empty dir returns to the default.
    // False if dir could not be made, in which case the temp fallback is used.
    bool setPath(const std::string& dir);

    std::string file(const std::string& name) const;

    // $XDG_DATA_HOME/wobblix/ or $HOME/.local/share/wobblix/; empty if neither variable is usable.
    static std::string defaultPath();

private:
    bool resolve(const std::string& wanted) const;

    mutable std::string path_;
};

} // namespace engine
