// Builds the tile catalogue from the picture manifest and registers the board's templates.
#pragma once

#include <string_view>

namespace engine {
class Engine;
class GameObject;
}  // namespace engine
class MonoUtils;

class Catalogue {
public:
    // Where the art tool lists its pictures (a resource path under the assets folder).
    static constexpr std::string_view kManifest = "pictures/manifest";
    static constexpr std::string_view kStarFrames = "pictures/pieces/star_anim";

    // Fills the catalogue with a description of every tile kind levels use (start and goal facing each
    // side, straight and bent track, blank, movable and fixed) and every hint route shape, each with
    // its picture from the manifest. A missing manifest or picture is one log line; that entry is
    // drawn as a coloured panel instead.
    static void Fill(MonoUtils& utils);
    // The same from a manifest's text; `fileName` names it in log lines.
    static void FillFromManifest(MonoUtils& utils, std::string_view text, std::string_view fileName);
    // The "Tile", "TileHint", "TileHint2", "Ball" and "Star" templates; registered once per engine.
    static void RegisterTemplates(engine::Engine& engine);
    // A "MonoUtils" object under `parent` with a filled catalogue and the templates registered.
    static MonoUtils* Install(engine::Engine& engine, engine::GameObject* parent = nullptr);
};
