#pragma once

#include <string>

// Where an installed game keeps its resources: share/wobblix beside the bin/ folder of the program, so
// that a package or `cmake --install` into any prefix works without an option.
class InstalledResources {
public:
    // The folder, or empty when the program does not run from an installation (a build folder, say).
    static std::string besideProgram();
    // The same for a given program path; the program's own path is read from the system above.
    static std::string besideProgram(const std::string& programPath);
};
