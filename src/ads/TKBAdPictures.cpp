// Reading the picture manifest for the ad module's pictures.
#include "ads/TKBAdPictures.h"

#include "engine/assets/Resources.h"
#include "engine/platform/Log.h"

#include <nlohmann/json.hpp>

#include <filesystem>

// Turns the manifest's file names into sprites whose sizes are known before a pixel is loaded. The
// first uncached request reads the manifest into a size table, and later ones go by that table.
// The flag is set before the read, so a failed read is not tried again and leaves the table empty.
void TKBAdPictures::ReadManifest() {
    manifestRead_ = true;
    auto asset = engine_.Service<engine::AssetLoader>().LoadText("pictures/manifest");
    if (!asset) {
        engine::Log::Error("ads: no picture manifest at pictures/manifest; panels and test ads show plain colours");
        return;
    }
    // With exceptions off, malformed text comes back as a discarded value, which the next test
    // catches.
    auto doc = nlohmann::json::parse(asset->text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("pictures") || !doc["pictures"].is_array()) {
        engine::Log::ErrorF("ads: picture manifest {} cannot be read; panels and test ads show plain colours",
                            asset->filePath.string());
        return;
    }
    for (const auto& p : doc["pictures"]) {
        if (!p.is_object()) continue;
        auto file = p.find("file");
        auto w = p.find("width");
        auto h = p.find("height");
        if (file == p.end() || !file->is_string() || w == p.end() || !w->is_number() || h == p.end() || !h->is_number()) continue;
        sizes_[file->get<std::string>()] = {w->get<float>(), h->get<float>()};
    }
}

engine::SpriteRef TKBAdPictures::Get(std::string_view file) {
    if (auto it = sprites_.find(file); it != sprites_.end()) return it->second;
    if (!manifestRead_) ReadManifest();
    engine::SpriteRef sprite;
    if (auto it = sizes_.find(file); it != sizes_.end()) {
        // "ui/dialog_panel.png" becomes the resource name "pictures/ui/dialog_panel", without its
        // extension.
        const std::string resource = (std::filesystem::path("pictures") / file).replace_extension().generic_string();
        sprite = std::make_shared<engine::Sprite>(
            resource, [resource](engine::Renderer&) { return engine::Resources::LoadPicture(resource); }, it->second);
    } else {
        engine::Log::ErrorF("ads: picture {} is not in the picture manifest; shown as a plain colour", file);
    }
    // A null result is stored too, which keeps the error to one line per name.
    sprites_.emplace(std::string(file), sprite);
    return sprite;
}
