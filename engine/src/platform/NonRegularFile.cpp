#include "engine/platform/NonRegularFile.h"

#include <sys/stat.h>

namespace engine {

std::string nonRegularFileAt(const std::string& path) {
    struct stat info;
    // lstat: a link is judged as itself, never by what it points at.
    if (::lstat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode)) {
        return {};
    }
    if (S_ISFIFO(info.st_mode)) {
        return "a pipe";
    }
    if (S_ISLNK(info.st_mode)) {
        return "a symbolic link";
    }
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) {
        return "a device";
    }
    if (S_ISDIR(info.st_mode)) {
        return "a folder";
    }
    if (S_ISSOCK(info.st_mode)) {
        return "a socket";
    }
    return "something other than a file";
}

} // namespace engine
