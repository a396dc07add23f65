/*
 * Asks a lookup function for the locale variables in rank order, with the process environment as
 * the usual source.
 */
#include "common/SystemLocale.h"

#include <cstdlib>

std::string SystemLocale::fromEnvironment() {
    return from([](const char* name) { return std::getenv(name); });
}

std::string SystemLocale::from(const Lookup& variable) {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = variable(name);
        // LC_ALL="" with LANG="de_DE" gives "de_DE".
        if (value && *value) {
            return value;
        }
    }
    return "";
}
