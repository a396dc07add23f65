/*
 * Chooses the directory the program writes to and builds file paths inside it. path() resolves the
 * default on first use and keeps it, while setPath() resolves again at once. Both go through
 * resolve(), which creates and checks the wanted directory and turns to a temporary one if that
 * fails. The stored path ends in a slash, so file() can append a name directly.
 */
#include "engine/platform/WritableDir.h"

#include "engine/base/Log.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace engine {

namespace {

namespace fs = std::filesystem;

std::string withTrailingSlash(std::string dir) {
    if (dir.empty() || dir.back() != '/') {
        dir += '/';
    }
    return dir;
}

// Empty when dir is usable; otherwise why not.
std::string problemWith(const std::string& dir) {
    std::error_code error;
    fs::create_directories(dir, error);
    if (error) {
        return error.message();
    }
    if (!fs::is_directory(dir, error)) {
        return "not a directory";
    }
    // Adding a file to a directory takes search permission as well as write permission.
    if (access(dir.c_str(), W_OK | X_OK) != 0) {
        return "not writable";
    }
    return {};
}

std::string tempFallback() {
    std::error_code error;
    fs::path temp = fs::temp_directory_path(error);
    if (error) {
        temp = "/tmp";
    }
    // The user id keeps users of a shared temporary directory apart: id 1000 gets
    // /tmp/wobblix-1000/ where the temporary directory is /tmp.
    std::string mine = withTrailingSlash((temp / ("wobblix-" + std::to_string(getuid()))).string());
    if (problemWith(mine).empty()) {
        return mine;
    }
    return withTrailingSlash(temp.string());
}

const char* usableVariable(const char* name) {
    const char* value = std::getenv(name);
    // A relative value is invalid for these variables and would depend on the current directory.
    return value && value[0] == '/' ? value : nullptr;
}

} // namespace

std::string WritableDir::defaultPath() {
    if (const char* dataHome = usableVariable("XDG_DATA_HOME")) {
        return withTrailingSlash(dataHome) + "wobblix/";
    }
    if (const char* home = usableVariable("HOME")) {
        return withTrailingSlash(home) + ".local/share/wobblix/";
    }
    return {};
}

const std::string& WritableDir::path() const {
    if (path_.empty()) {
        resolve(defaultPath());
    }
    return path_;
}

bool WritableDir::setPath(const std::string& dir) {
    return resolve(dir.empty() ? defaultPath() : dir);
}

std::string WritableDir::file(const std::string& name) const {
    // Leading slashes are dropped, so "/a.txt" and "a.txt" give the same path. An empty name, or
    // one made of slashes alone, gives the directory itself.
    std::size_t start = name.find_first_not_of('/');
    return path() + (start == std::string::npos ? std::string() : name.substr(start));
}

bool WritableDir::resolve(const std::string& wanted) const {
    std::string problem = wanted.empty() ? "neither XDG_DATA_HOME nor HOME is set" : problemWith(wanted);
    if (problem.empty()) {
        path_ = withTrailingSlash(wanted);
        return true;
    }
    path_ = tempFallback();
    Log::warning("Writable directory " + (wanted.empty() ? std::string("unknown") : wanted) +
                 " is unusable (" + problem + "); writing to " + path_ + " instead");
    // False tells the caller that the fallback is in use; path_ has been set in either case.
    return false;
}

} // namespace engine
