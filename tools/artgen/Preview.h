// Mock screens built from the written pictures, to judge how they sit together.
#pragma once

#include <filesystem>

namespace art {

// Reads pictures from outDir and writes mock game, home and select screens into dir; for looking only.
void WritePreview(const std::filesystem::path& outDir, const std::filesystem::path& dir);

}  // namespace art
