// Reading the picture manifest for the dialog pictures.
#include "ui/dialog/DialogArt.h"

#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/platform/Log.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace content {

namespace {

// Turns the picture manifest into a lookup of sprites for the dialogs. Load keeps one parsed
// DialogArt per engine in a shelf service, keyed by the assets folder, and Read fills it with one
// entry per usable record: the resolved path and the four border widths, but no sprite. Get makes
// the sprite on first request and keeps it in the entry, so later requests share it. A failed
// reading still yields an object, just an empty one, so callers get null sprites rather than a
// null DialogArt.
constexpr std::string_view kManifest = "pictures/manifest";

// Only a dot after the last slash starts an extension: "ui/panel.png" becomes "ui/panel", while
// "a.b/c" stays whole because its dot (1) lies before its slash (3).
std::string WithoutExtension(const std::string& file) {
    const auto dot = file.find_last_of('.');
    const auto slash = file.find_last_of('/');
    return dot == std::string::npos || (slash != std::string::npos && dot < slash) ? file : file.substr(0, dot);
}

// The one reading of the manifest that the engine's dialog templates share.
struct DialogArtShelf : engine::EngineService {
    explicit DialogArtShelf(engine::Engine&) {}
    std::filesystem::path assets;
    std::shared_ptr<DialogArt> art;
};

}  // namespace

std::shared_ptr<DialogArt> DialogArt::Load(engine::Engine& engine) {
    auto& shelf = engine.Service<DialogArtShelf>();
    const std::filesystem::path& assets = engine.Service<engine::AssetLoader>().assetDirectory();
    // An empty result is kept as well, so a bad manifest is logged once and not read again until
    // the folder changes.
    if (!shelf.art || shelf.assets != assets) {
        shelf.art = Read();
        shelf.assets = assets;
    }
    return shelf.art;
}

std::shared_ptr<DialogArt> DialogArt::Read() {
    auto art = std::make_shared<DialogArt>();
    auto text = engine::Resources::Load(kManifest);
    if (!text) {
        engine::Log::ErrorF("dialog art: no picture manifest at {}; dialogs are drawn as plain panels", kManifest);
        return art;
    }
    // The false argument turns exceptions off; malformed text then comes back as a discarded
    // value, which the next check catches.
    const nlohmann::json doc = nlohmann::json::parse(text->text, nullptr, false);
    if (doc.is_discarded() || !doc.contains("pictures") || !doc["pictures"].is_array()) {
        engine::Log::ErrorF("dialog art: {} is not readable; dialogs are drawn as plain panels", text->filePath.string());
        return art;
    }
    for (const auto& record : doc["pictures"]) {
        if (!record.is_object() || !record.contains("file") || !record["file"].is_string()) continue;
        Entry e;
        const std::string name = WithoutExtension(record["file"].get<std::string>());
        const std::string resource = "pictures/" + name;
        // A picture that can't be found still gets its entry, with an empty path, which Get treats
        // as missing.
        if (engine::IsValidResourcePath(resource))
            if (auto found = engine::Resources::Get().Find(resource, engine::AssetKind::Picture)) e.path = found->string();
        if (record.contains("slice") && record["slice"].is_array() && record["slice"].size() == 4)
            for (size_t i = 0; i < 4; ++i)
                // A border in pixels; a number past a float's range has no float to become.
                if (record["slice"][i].is_number() && std::fabs(record["slice"][i].get<double>()) <= 1e6)
                    e.slice[i] = record["slice"][i].get<float>();
        art->entries_[name] = std::move(e);
    }
    return art;
}

engine::SpriteRef DialogArt::Get(std::string_view file) {
    auto it = entries_.find(file);
    if (it == entries_.end() || it->second.path.empty()) {
        // An unknown name gets an empty entry too, so there is a place to remember that its
        // warning has been logged.
        if (it == entries_.end()) it = entries_.emplace(std::string(file), Entry{}).first;
        if (!it->second.missingReported) engine::Log::WarningF("dialog art: picture {} is missing", file);
        it->second.missingReported = true;
        return nullptr;
    }
    Entry& e = it->second;
    if (!e.sprite) {
        e.sprite = engine::Sprite::FromFile(e.path);
        e.sprite->borderLeft = e.slice[0];
        e.sprite->borderBottom = e.slice[1];
        e.sprite->borderRight = e.slice[2];
        e.sprite->borderTop = e.slice[3];
    }
    return e.sprite;
}

}  // namespace content
