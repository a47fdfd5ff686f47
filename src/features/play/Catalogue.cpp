// The catalogue of tile and hint pictures read from the art manifest, and the board's templates.
#include "features/play/Catalogue.h"

#include "features/play/MonoUtils.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "features/play/GridVec.h"
#include "ui/widgets/PictureFolder.h"
#include "ui/widgets/PlaybackImageSequence.h"
#include "features/play/Tile.h"
#include "features/play/TileHint.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using Path = TileDefs::Path;
using Type = TileDefs::Type;

// The track shapes of a two-sided tile: two straights and four bends.
const std::vector<std::vector<Path>> kTrackShapes = {
    {Path::Up, Path::Down},    {Path::Left, Path::Right}, {Path::Up, Path::Right},
    {Path::Up, Path::Left},    {Path::Down, Path::Right}, {Path::Down, Path::Left},
};

// The whole manifest record is kept beside the sprite because the later lookups read other fields
// from it: tileType, paths, hintPath, inner and fps. The sprite stays null when the picture file
// was not found, while the size may still come from the manifest.
struct Picture {
    engine::SpriteRef sprite;
    engine::Vec2 size;
    nlohmann::json record;
};

// Manifest entries by file name without extension ("tiles/normal_up_down").
struct Manifest {
    // Both lists keep the manifest's order, and the first match wins in the searches. In byFile it
    // is the other way round: a later record with the same name replaces the earlier one.
    std::vector<Picture> tiles, hints;
    std::map<std::string, Picture, std::less<>> byFile;
};

std::string WithoutExtension(const std::string& file) {
    const auto dot = file.find_last_of('.');
    const auto slash = file.find_last_of('/');
    // A dot before the last slash belongs to a folder name: "a.b/c" stays whole, while
    // "tiles/x.png" becomes "tiles/x".
    return dot == std::string::npos || (slash != std::string::npos && dot < slash) ? file : file.substr(0, dot);
}

// Wider than any picture a screen could show; beyond it a float would no longer count whole pixels.
constexpr double kMaxPixels = 1 << 20;

// A manifest field as a number of pixels (or frames per second); `fallback` when it is missing or
// holds no such number. The manifest is hand-editable, so a wrong type is a fallback, not a throw.
float Number(const nlohmann::json& record, std::string_view key, float fallback) {
    auto it = record.find(key);
    if (it == record.end() || !it->is_number()) return fallback;
    const double v = it->get<double>();
    // A number out of range gives the fallback and is not clamped: 2000000 exceeds 1048576 and is
    // discarded. Negative numbers within the range pass, so a caller that needs a positive value
    // must check or clamp it.
    return v >= -kMaxPixels && v <= kMaxPixels ? static_cast<float>(v) : fallback;
}

std::string Text(const nlohmann::json& record, std::string_view key) {
    auto it = record.find(key);
    return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Returns nothing only for a record without a "file" string. A record whose picture is missing
// still yields a Picture, with a null sprite, so the searches can match it and the piece falls
// back to its colour after this one warning.
std::optional<Picture> LoadPicture(const nlohmann::json& record) {
    if (!record.is_object() || !record.contains("file") || !record["file"].is_string()) return std::nullopt;
    const std::string file = record["file"].get<std::string>();
    const std::string resource = "pictures/" + WithoutExtension(file);
    Picture pic;
    pic.record = record;
    pic.size = {std::max(Number(record, "width", 0), 0.f), std::max(Number(record, "height", 0), 0.f)};
    // The name comes from the manifest, so it is checked before the lookup; a path that fails the
    // check counts as a missing picture.
    auto found = engine::IsValidResourcePath(resource) ? engine::Resources::Get().Find(resource, engine::AssetKind::Picture)
                                                       : std::nullopt;
    if (!found) {
        engine::Log::WarningF("catalogue: picture \"{}\" is missing; drawn as a coloured panel", file);
        return pic;
    }
    pic.sprite = picturefolder::FromFile(*found, pic.size);
    // Only when width and height are both 0 does the sprite's own pixel size step in; a record
    // that gives just one of them keeps the other at 0.
    if (pic.size == engine::Vec2{}) pic.size = pic.sprite->pixelSize;
    return pic;
}

Manifest ParseManifest(std::string_view text, std::string_view fileName) {
    Manifest m;
    // With the last argument false, a syntax error returns a discarded value instead of throwing,
    // and the test below turns it into an empty manifest.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("pictures") || !doc["pictures"].is_array()) {
        engine::Log::ErrorF("catalogue: picture manifest {} is not readable; every piece is drawn as a coloured panel",
                            fileName);
        return m;
    }
    for (const auto& record : doc["pictures"]) {
        auto pic = LoadPicture(record);
        if (!pic) continue;
        const std::string group = Text(record, "group");
        // Pictures of other groups, such as the board frame or the ball, are reachable only
        // through byFile.
        if (group == "tiles") m.tiles.push_back(*pic);
        if (group == "hints") m.hints.push_back(*pic);
        m.byFile[WithoutExtension(record["file"].get<std::string>())] = *pic;
    }
    return m;
}

// Order does not matter: {Down, Up} equals {Up, Down}. With equal sizes, checking one direction is
// enough as long as the first list holds no value twice.
bool SameSet(const std::vector<Path>& a, const std::vector<Path>& b) {
    return a.size() == b.size() &&
           std::all_of(a.begin(), a.end(), [&](Path p) { return std::find(b.begin(), b.end(), p) != b.end(); });
}

bool SameSet(const std::vector<engine::Vec3>& a, const std::vector<engine::Vec3>& b) {
    return a.size() == b.size() &&
           std::all_of(a.begin(), a.end(), [&](engine::Vec3 v) { return std::find(b.begin(), b.end(), v) != b.end(); });
}

// The result points into the manifest's own list, so it is valid only while that Manifest lives
// and its list is unchanged. Null means that no record fits.
const Picture* FindTilePicture(const Manifest& m, Type type, const std::vector<Path>& paths) {
    for (const auto& pic : m.tiles) {
        auto parsed = TileDefs::ParseType(Text(pic.record, "tileType"));
        // An empty "paths" array is a usable record, matching the blank Normal and Fixed tiles; a
        // record without the array is skipped.
        if (!parsed || *parsed != type || !pic.record.contains("paths") || !pic.record["paths"].is_array()) continue;
        std::vector<Path> picPaths;
        for (const auto& name : pic.record["paths"])
            if (name.is_string())
                if (auto p = TileDefs::ParsePath(name.get<std::string>())) picPaths.push_back(*p);
        if (SameSet(picPaths, paths)) return &pic;
    }
    return nullptr;
}

const Picture* FindHintPicture(const Manifest& m, const std::vector<engine::Vec3>& dirs) {
    for (const auto& pic : m.hints) {
        std::vector<engine::Vec3> picDirs;
        const auto route = pic.record.find("hintPath");
        if (route == pic.record.end() || !route->is_array()) continue;
        // The range is tested on the double before it is narrowed to float. Entries that are not a
        // pair of numbers between -1 and 1 are left out of the comparison, and z is filled in as
        // 0.
        for (const auto& v : *route)
            if (v.is_array() && v.size() >= 2 && v[0].is_number() && v[1].is_number() &&
                std::fabs(v[0].get<double>()) <= 1 && std::fabs(v[1].get<double>()) <= 1)
                picDirs.emplace_back(v[0].get<float>(), v[1].get<float>(), 0.f);
        if (SameSet(picDirs, dirs)) return &pic;
    }
    return nullptr;
}

// None, like a value outside the listed kinds, leaves the switch and gets the grey at the end.
engine::Color KindColour(Type type) {
    switch (type) {
        case Type::Start: return engine::Color::Hex(0x66bb6a);
        case Type::Goal: return engine::Color::Hex(0xef5350);
        case Type::Fixed: return engine::Color::Hex(0x78909c);
        case Type::Normal: return engine::Color::Hex(0xd7a86e);
        case Type::None: break;
    }
    return engine::Color::Hex(0x9e9e9e);
}

std::string Describe(Type type, const std::vector<Path>& paths) {
    std::string s(TileDefs::TypeName(type));
    for (Path p : paths) {
        s += ' ';
        s += TileDefs::PathName(p);
    }
    return s;
}

// What the templates draw comes from the scene's catalogue at the moment they are instantiated.
engine::SpriteRef CatalogueSprite(engine::SpriteRef MonoUtils::*field) {
    // The member pointer lets one helper serve both the ball and the star. Without a MonoUtils the
    // result is null, and AddImage then uses its fallback colour.
    MonoUtils* utils = MonoUtils::instance.get();
    return utils != nullptr ? utils->*field : nullptr;
}

// Both anchors are the same point, so the size is absolute and does not stretch with the parent.
engine::RectTransform* AddRect(engine::GameObject* o, engine::Vec2 anchor, engine::Vec2 size) {
    auto* r = o->AddComponent<engine::RectTransform>();
    r->Set(anchor, anchor, {0.5f, 0.5f}, {0, 0}, size);
    return r;
}

engine::Image* AddImage(engine::GameObject* o, engine::SpriteRef sprite, bool raycast, engine::Color fallback) {
    auto* img = o->AddComponent<engine::Image>();
    img->raycastTarget = raycast;
    img->preserveAspect = true;
    // The colour has to be chosen before the sprite is moved away on the next line. White leaves a
    // picture untinted; the fallback colour is for a panel without one.
    img->color = sprite ? engine::Color::White() : fallback;
    img->SetSprite(std::move(sprite));
    return img;
}

}  // namespace

void Catalogue::Fill(MonoUtils& utils) {
    auto text = engine::Resources::Load(Catalogue::kManifest);
    if (text) {
        FillFromManifest(utils, text->text, text->filePath.string());
        return;
    }
    engine::Log::ErrorF("catalogue: no picture manifest at \"{}\"; every piece is drawn as a coloured panel",
                        Catalogue::kManifest);
    // An empty picture list still runs the full build, so the tile and hint lists get all their
    // entries, with null sprites and plain colours.
    FillFromManifest(utils, R"({"pictures": []})", Catalogue::kManifest);
}

// Rebuilds the tile lists and the hint lists from scratch, so it can run again on the same
// MonoUtils. The board, ball and star fields are different: they are written only when the
// manifest has their picture, and otherwise keep the value they had.
void Catalogue::FillFromManifest(MonoUtils& utils, std::string_view text, std::string_view fileName) {
    const Manifest m = ParseManifest(text, fileName);
    utils.tilePs.clear();
    utils.tileSprites.clear();
    utils.tileColors.clear();
    auto addTile = [&](Type type, std::vector<Path> paths) {
        const Picture* pic = FindTilePicture(m, type, paths);
        // An empty byFile means no picture record was read at all, so a warning for each piece
        // would add nothing.
        if (pic == nullptr && !m.byFile.empty())
            engine::Log::WarningF("catalogue: no picture for tile {}; drawn as a coloured panel", Describe(type, paths));
        // The three lists are parallel: one index gives a tile's description, sprite and colour,
        // so each call must push to all three. The paths are moved away here, after the search and
        // the warning have used them.
        utils.tilePs.push_back(TileP{type, std::move(paths), false});
        utils.tileSprites.push_back(pic != nullptr ? pic->sprite : nullptr);
        utils.tileColors.push_back(KindColour(type));
    };
    for (Path p : TileDefs::ALL_PATHS) addTile(Type::Start, {p});
    for (Path p : TileDefs::ALL_PATHS) addTile(Type::Goal, {p});
    for (Type type : {Type::Normal, Type::Fixed}) {
        for (const auto& shape : kTrackShapes) addTile(type, shape);
        // The seventh entry of each kind has no paths: a tile without track.
        addTile(type, {});
    }

    utils.hintPaths.clear();
    utils.hintSprites.clear();
    utils.hintColors.clear();
    auto addHint = [&](std::vector<engine::Vec3> dirs) {
        const Picture* pic = FindHintPicture(m, dirs);
        if (pic == nullptr && !m.byFile.empty())
            engine::Log::WarningF("catalogue: no hint picture for a route piece of {} sides; drawn as a coloured panel",
                                  dirs.size());
        // Parallel lists again, and the directions are moved only after the search and the warning
        // have read them.
        utils.hintPaths.push_back(Vector3Array{std::move(dirs)});
        utils.hintSprites.push_back(pic != nullptr ? pic->sprite : nullptr);
        utils.hintColors.push_back(engine::Color::Hex(0xffe082, 0.55f));
    };
    // One-sided pieces come first, one for each path, followed by the six two-sided shapes.
    for (Path p : TileDefs::ALL_PATHS) addHint({gridvec::PathVector(p)});
    for (const auto& shape : kTrackShapes) addHint({gridvec::PathVector(shape[0]), gridvec::PathVector(shape[1])});

    auto piece = [&](const char* file) -> const Picture* {
        // The keys carry no extension, so callers ask for "pieces/ball", not for a file name with
        // its ending.
        auto it = m.byFile.find(file);
        return it == m.byFile.end() ? nullptr : &it->second;
    };
    if (const Picture* frame = piece("board/board_frame")) {
        utils.boardFrameSprite = frame->sprite;
        utils.boardFramePixels = frame->size;
        const auto inner = frame->record.find("inner");
        // The height must be known here, because the y coordinate below is measured from the
        // picture's bottom edge.
        if (inner != frame->record.end() && inner->is_array() && inner->size() == 4 && frame->size.y > 0) {
            // The manifest measures from the picture's top-left corner; the board's frame is y-up.
            const nlohmann::json box = {{"x", (*inner)[0]}, {"top", (*inner)[1]}, {"w", (*inner)[2]}, {"h", (*inner)[3]}};
            // The fallback of -1 marks an entry that is not a usable number, since 0 is a valid x
            // or top. Number looks fields up by key, which is why the array was wrapped in an
            // object first.
            const float x = Number(box, "x", -1), top = Number(box, "top", -1);
            const float w = Number(box, "w", -1), h = Number(box, "h", -1);
            if (x >= 0 && top >= 0 && w > 0 && h > 0) {
                // For a frame 1000 pixels high with top 50 and h 800, the inner box starts at y =
                // 1000 - 50 - 800 = 150 from the bottom.
                utils.boardFrameInner = {x, frame->size.y - top - h, w, h};
            } else {
                engine::Log::WarningF("catalogue: {}: the board frame's \"inner\" is not four pixel counts; ignored",
                                      fileName);
            }
        }
    }
    if (const Picture* cell = piece("board/cell_empty")) utils.cellSprite = cell->sprite;

    if (const Picture* ball = piece("pieces/ball")) utils.ballSprite = ball->sprite;
    if (const Picture* star = piece("pieces/star")) utils.starSprite = star->sprite;
    // The first frame's record sets the speed of the whole animation: 12 when it has no usable
    // fps, and a value such as 0 is raised to 1.
    if (const Picture* frame0 = piece("pieces/star_anim/star_00")) utils.starFps = std::clamp(Number(frame0->record, "fps", 12), 1.f, 120.f);
}

// Templates are kept by the engine, so each name is registered only once and a repeated call
// changes nothing. The functions therefore capture no MonoUtils; the ball and star look up the
// current one when they are instantiated.
void Catalogue::RegisterTemplates(engine::Engine& engine) {
    if (!engine.HasTemplate("Tile")) {
        engine.RegisterTemplate("Tile", [](engine::Engine& e, engine::GameObject* parent) {
            engine::GameObject* o = e.CreateObject("Tile", parent);
            AddRect(o, {0, 0}, {100, 100});
            auto* tile = o->AddComponent<Tile>();
            // Tiles are the only template pieces that take raycasts; hints, the ball and the star
            // leave theirs off so that they do not catch a press meant for a tile.
            tile->image = AddImage(o, nullptr, true, KindColour(Type::Normal));
            return o;
        });
    }
    // Builds the function for both hint templates. Name and tint are captured by value because the
    // returned function runs long after this call; the name must be a string literal or otherwise
    // outlive the engine's templates.
    auto hintTemplate = [](const char* name, engine::Color tint) {
        return [name, tint](engine::Engine& e, engine::GameObject* parent) {
            engine::GameObject* o = e.CreateObject(name, parent);
            AddRect(o, {0, 0}, {100, 100});
            auto* hint = o->AddComponent<TileHint>();
            hint->image = AddImage(o, nullptr, false, tint);
            hint->image->color = tint;
            return o;
        };
    };
    if (!engine.HasTemplate("TileHint")) engine.RegisterTemplate("TileHint", hintTemplate("TileHint", engine::Color::White()));
    // The editor's hand-made markers: the same pieces in a cooler tint, told apart from a computed route.
    if (!engine.HasTemplate("TileHint2"))
        engine.RegisterTemplate("TileHint2", hintTemplate("TileHint2", engine::Color::Hex(0x80d8ff)));
    if (!engine.HasTemplate("Ball")) {
        engine.RegisterTemplate("Ball", [](engine::Engine& e, engine::GameObject* parent) {
            engine::GameObject* o = e.CreateObject("Ball", parent);
            AddRect(o, {0, 0}, {80, 80});
            AddImage(o, CatalogueSprite(&MonoUtils::ballSprite), false, engine::Color::Hex(0x4fc3f7));
            return o;
        });
    }
    if (!engine.HasTemplate("Star")) {
        engine.RegisterTemplate("Star", [](engine::Engine& e, engine::GameObject* parent) {
            engine::GameObject* o = e.CreateObject("Star", parent);
            // The root has no size of its own; the child "Picture", centred on it, carries the
            // star's size and image.
            AddRect(o, {0.5f, 0.5f}, {0, 0});
            engine::GameObject* picture = e.CreateObject("Picture", o);
            const engine::SpriteRef sprite = CatalogueSprite(&MonoUtils::starSprite);
            // A missing sprite, or one with zero width, gives a 160 by 160 star.
            const engine::Vec2 size = sprite && sprite->pixelSize.x > 0 ? sprite->pixelSize : engine::Vec2{160, 160};
            AddRect(picture, {0.5f, 0.5f}, size);
            auto* img = AddImage(picture, sprite, false, engine::Color::Hex(0xffd54f));
            // Undoes AddImage's setting, so each animation frame fills the same rect whatever its
            // own proportions.
            img->preserveAspect = false;
            auto* anim = o->AddComponent<PlaybackImageSequence>();
            anim->folderName = std::string(kStarFrames);
            anim->fps = MonoUtils::instance ? MonoUtils::instance->starFps : 12.f;
            anim->loop = true;
            anim->playOnStart = true;
            anim->image = img;
            return o;
        });
    }
}

// Fills the catalogue before the templates are registered, so it must run before the board creates
// its pieces. The returned component belongs to the new object; the caller does not own it.
MonoUtils* Catalogue::Install(engine::Engine& engine, engine::GameObject* parent) {
    engine::GameObject* o = engine.CreateObject("MonoUtils", parent);
    auto* utils = o->AddComponent<MonoUtils>();
    Fill(*utils);
    RegisterTemplates(engine);
    return utils;
}
