// Lookups over the modes table.
#include "rules/Modes.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace Modes {
namespace {

// "World_12" with a prefix of "World_": the digits after it, at least one.
bool IsIndexed(std::string_view part, std::string_view prefix) {
    // Equal sizes mean no digits follow. Without that test all_of, which is true for an empty
    // range, would accept a bare "World_".
    if (!part.starts_with(prefix) || part.size() == prefix.size()) return false;
    return std::all_of(part.begin() + static_cast<std::ptrdiff_t>(prefix.size()), part.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

const Mode& Of(Level::LevelMode mode) {
    // A negative value turns into a huge unsigned one, so the single upper bound check catches it
    // too.
    const auto index = static_cast<std::size_t>(mode);
    if (index >= kModes.size()) throw std::out_of_range("no mode has the value " + std::to_string(index));
    return kModes[index];
}

const Mode* Find(std::string_view name) {
    for (const Mode& m : kModes) {
        if (m.name == name) return &m;
    }
    return nullptr;
}

std::optional<Level::LevelMode> Parse(std::string_view name) {
    const Mode* m = Find(name);
    return m != nullptr ? std::optional(m->id) : std::nullopt;
}

bool CollectsStars(Level::LevelMode mode) { return Of(mode).starRule == StarRule::StarsCollected; }
bool RatesMoves(Level::LevelMode mode) { return Of(mode).starRule == StarRule::MovesAgainstTarget; }

bool IsLevelFolder(std::string_view folder) {
    // Splits at the first slash, so any deeper path leaves a slash among the digits and is
    // refused.
    const size_t slash = folder.find('/');
    if (slash == std::string_view::npos) return false;
    return Find(folder.substr(0, slash)) != nullptr && IsIndexed(folder.substr(slash + 1), "World_");
}

bool IsLevelRecordPath(std::string_view path) {
    // Splits at the last slash: "Star/World_2/Level_59" gives the folder "Star/World_2" and
    // "Level_59". A name ending in ".json" fails the digit test.
    const size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return false;
    return IsLevelFolder(path.substr(0, slash)) && IsIndexed(path.substr(slash + 1), "Level_");
}

}  // namespace Modes
