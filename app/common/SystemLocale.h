#pragma once

#include <functional>
#include <string>

// The language the desktop's user reads, as POSIX ranks the variables that say it: LC_ALL, then
// LC_MESSAGES, then LANG; the first that is set and not empty speaks.
class SystemLocale {
public:
    using Lookup = std::function<const char*(const char* name)>;

    static std::string fromEnvironment();
    // The same from another source of variables, for tests.
    static std::string from(const Lookup& variable);
};
