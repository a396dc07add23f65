/*
 * Swaps one environment variable on construction and puts the earlier state back on destruction,
 * whether that was a value or unset.
 */
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace platformtest {

// Sets (or, with nullopt, removes) an environment variable for one test.
class PlatformEnvVar {
public:
    PlatformEnvVar(const char* name, std::optional<std::string> value) : name_(name) {
        // Copied before the write, since setenv may invalidate what getenv returned.
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name);
    }
    ~PlatformEnvVar() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }
    PlatformEnvVar(const PlatformEnvVar&) = delete;
    PlatformEnvVar& operator=(const PlatformEnvVar&) = delete;

private:
    // Borrowed, so the string must outlive the object.
    const char* name_;
    std::optional<std::string> old_;
};

} // namespace platformtest
