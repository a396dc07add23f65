#pragma once

#include <string>

namespace engine {

// What stands at path when it is anything but a regular file: "a pipe", "a symbolic link", "a device",
// "a folder", "a socket". Empty when nothing stands there or a regular file does, the only things a
// writer may replace: renaming over the others would swap a pipe, a link or a device node for a file.
std::string nonRegularFileAt(const std::string& path);

} // namespace engine
