// Collects every written picture so that a manifest and contact sheets can be made from the same list.
#pragma once

#include "Canvas.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace art {

struct Entry {
    std::string file;  // relative to the output folder, '/' separated
    int width = 0;
    int height = 0;
    std::string group;
    std::string description;
    nlohmann::json extra;  // wiring details (tile type and paths, hint directions, frame order...)
};

class Registry {
public:
    explicit Registry(std::filesystem::path outDir);

    // Writes the picture under the output folder (creating sub-folders) and records it.
    void Save(const Image& image, const std::string& file, const std::string& group, const std::string& description,
              nlohmann::json extra = nlohmann::json::object());

    void WriteManifest() const;
    // One sheet per group and one of everything, thumbnails on a checkerboard with their file names; for looking, not for shipping.
    void WriteContactSheets(const std::filesystem::path& dir) const;

    const std::vector<Entry>& Entries() const { return entries_; }

private:
    std::filesystem::path outDir_;
    std::vector<Entry> entries_;
};

}  // namespace art
