// Where the player's data lives: an explicit directory, or the XDG data home.
#pragma once

#include <filesystem>
#include <optional>

namespace engine {

// $XDG_DATA_HOME/glide-marble when XDG_DATA_HOME is an absolute path, else ~/.local/share/glide-marble.
std::filesystem::path DefaultDataDirectory();

// The explicit directory (the game's --data-dir) when given, else the default. Nothing is created here;
// the settings store creates the directory when it opens.
std::filesystem::path DataDirectory(const std::optional<std::filesystem::path>& explicitDir = std::nullopt);

}  // namespace engine
