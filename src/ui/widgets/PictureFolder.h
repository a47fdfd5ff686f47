// Every picture of a resource folder, as lazily loaded sprites with their pixel sizes known up front.
#pragma once

#include "engine/ui/Sprite.h"

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace picturefolder {

// The pictures directly in `folder` (a resource path under the assets folder), sorted by file name.
// A missing or refused folder gives an empty list and one log line.
std::vector<engine::SpriteRef> Load(std::string_view folder);

// Width and height from a PNG file's header; nullopt when the file is not a readable PNG.
std::optional<engine::Vec2> PngSize(const std::filesystem::path& file);
// The same from the first bytes of a file (24 are enough).
std::optional<engine::Vec2> PngSizeOf(std::string_view head);

// A sprite that loads `file` when first drawn; its pixel size is read from the header when not given.
engine::SpriteRef FromFile(const std::filesystem::path& file, engine::Vec2 pixelSize = {});

}  // namespace picturefolder
