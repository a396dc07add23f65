/*
 * Replaces a file so that a reader finds either the old contents or the new, never a part. The
 * data goes to a temp file beside the target, is synced and closed, and is then renamed over it;
 * the directory is synced last. Any failure before the rename leaves the target untouched, removes
 * the temp file and logs the step that failed.
 */
#include "engine/platform/AtomicFile.h"

#include "engine/base/Log.h"
#include "engine/platform/NonRegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

std::string directoryOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    // "/a" lies in "/", where cutting at the slash would give an empty name.
    return slash == 0 ? "/" : path.substr(0, slash);
}

// write may take only part of the data or be interrupted by a signal, so it is repeated until
// nothing is left.
bool writeAll(int fd, const void* data, std::size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t written = ::write(fd, bytes, size);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            if (written == 0) {
                errno = EIO;
            }
            return false;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Without this the rename itself may be lost in a power cut, even though the data is on disk.
void syncDirectory(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Takes the error as a value because unlink may change errno before the message is built. An empty
// tempPath means there is nothing to remove.
bool fail(const std::string& path, const char* step, int error, const std::string& tempPath) {
    if (!tempPath.empty()) {
        ::unlink(tempPath.c_str());
    }
    Log::error("Could not write " + path + ": " + step + " failed (" + std::strerror(error) + ")");
    return false;
}

} // namespace

bool writeFileAtomically(const std::string& path, const void* data, std::size_t size) {
    if (path.empty() || path.back() == '/') {
        Log::error("Could not write \"" + path + "\": not a file name");
        return false;
    }
    if (std::string inTheWay = nonRegularFileAt(path); !inTheWay.empty()) {
        Log::error("Could not write " + path + ": " + inTheWay + " stands there and is left as it is");
        return false;
    }
    // In the same directory as the target, since rename cannot cross file systems. mkstemp puts
    // the real name into this string.
    std::string tempPath = path + ".tmp-XXXXXX";
    int fd = ::mkstemp(tempPath.data());
    if (fd < 0) {
        return fail(path, "creating the temp file", errno, {});
    }
    ::fchmod(fd, 0644);
    if (!writeAll(fd, data, size)) {
        int error = errno;
        ::close(fd);
        return fail(path, "writing", error, tempPath);
    }
    // Must come before the rename, or a power cut could leave the new name on data that never
    // reached the disk.
    if (::fsync(fd) != 0) {
        int error = errno;
        ::close(fd);
        return fail(path, "syncing", error, tempPath);
    }
    if (::close(fd) != 0) {
        return fail(path, "closing", errno, tempPath);
    }
    if (::rename(tempPath.c_str(), path.c_str()) != 0) {
        return fail(path, "renaming into place", errno, tempPath);
    }
    syncDirectory(directoryOf(path));
    return true;
}

} // namespace engine
