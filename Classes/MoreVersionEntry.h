#pragma once

#include <string>

// One game the host offers besides this one.
struct MoreVersionEntry {
    std::string name;
    std::string url;
    bool operator==(const MoreVersionEntry&) const = default;
};
