// Whether this process has a shared library (or any file whose path contains `name`) mapped.
#pragma once

#include <fstream>
#include <string>
#include <string_view>

inline bool Mapped(std::string_view name) {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.find(name) != std::string::npos) return true;
    return false;
}
