// The application icon for the desktop (hicolor theme sizes) and the window.
#pragma once

#include "Registry.h"

#include <array>
#include <filesystem>
#include <string>

namespace art {

inline constexpr std::array<int, 6> kAppIconSizes{48, 64, 128, 192, 256, 512};

// Writes <iconDir>/hicolor/<n>x<n>/apps/<appId>.png for every size and the window icon into the registry.
void DrawAppIcons(Registry& reg, const std::filesystem::path& iconDir, const std::string& appId);

}  // namespace art
