// The game's scenes: the one list of their indices and names. Screens load scenes by these indices, the
// app registers each scene's builder under them, the command line's --scene takes them, and the ad
// records name scenes by these names.
#pragma once

#include <array>
#include <string_view>

namespace content {

inline constexpr int kHomeScene = 0;
inline constexpr int kWorldSelectScene = 1;
inline constexpr int kLevelSelectScene = 2;
inline constexpr int kGameScene = 3;
inline constexpr int kEditorScene = 4;
inline constexpr int kDailyScene = 5;
// The engine check scene stands outside the game's flow.
inline constexpr int kEngineCheckScene = 9;

struct SceneEntry {
    int index;
    std::string_view name;
};

inline constexpr std::array<SceneEntry, 7> kSceneTable{{
    {kHomeScene, "Home"},
    {kWorldSelectScene, "WorldSelect"},
    {kLevelSelectScene, "LevelSelect"},
    {kGameScene, "Game"},
    {kEditorScene, "LevelEditor"},
    {kDailyScene, "Daily"},
    {kEngineCheckScene, "EngineCheck"},
}};

// The name of a listed scene; a scene index that is not listed has none, and asking for it does not
// compile where the index is a constant.
consteval std::string_view SceneName(int index) {
    for (const SceneEntry& s : kSceneTable) {
        if (s.index == index) return s.name;
    }
    throw "not a scene of the table";
}

}  // namespace content
