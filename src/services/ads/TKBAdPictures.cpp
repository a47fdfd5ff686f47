// Reading the picture manifest for the ad module's pictures.
#include "services/ads/TKBAdPictures.h"

#include "engine/assets/Resources.h"
#include "engine/platform/Log.h"

#include <nlohmann/json.hpp>

#include <filesystem>

namespace {

// Wider than any picture a screen could show; beyond it a float would no longer count whole pixels.
constexpr double kMaxPixels = 1 << 20;

bool UsablePixels(const nlohmann::json& v) {
    return v.is_number() && v.get<double>() >= 0 && v.get<double>() <= kMaxPixels;
}

}  // namespace

std::map<std::string, engine::Vec2, std::less<>> TKBAdPictures::ParseManifest(std::string_view text,
                                                                                std::string_view fileName) {
    std::map<std::string, engine::Vec2, std::less<>> sizes;
    const auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("pictures") || !doc["pictures"].is_array()) {
        engine::Log::ErrorF("ads: picture manifest {} cannot be read; panels and test ads show plain colours", fileName);
        return sizes;
    }
    for (const auto& p : doc["pictures"]) {
        if (!p.is_object()) continue;
        auto file = p.find("file");
        auto w = p.find("width");
        auto h = p.find("height");
        if (file == p.end() || !file->is_string()) continue;
        if (w == p.end() || !UsablePixels(*w) || h == p.end() || !UsablePixels(*h)) {
            engine::Log::WarningF("ads: picture manifest {}: {} has no usable width and height; left out", fileName,
                                  file->get_ref<const std::string&>());
            continue;
        }
        sizes[file->get<std::string>()] = {w->get<float>(), h->get<float>()};
    }
    return sizes;
}

void TKBAdPictures::ReadManifest() {
    manifestRead_ = true;
    auto asset = engine_.Service<engine::AssetLoader>().LoadText("pictures/manifest");
    if (!asset) {
        engine::Log::Error("ads: no picture manifest at pictures/manifest; panels and test ads show plain colours");
        return;
    }
    sizes_ = ParseManifest(asset->text, asset->filePath.string());
}

engine::SpriteRef TKBAdPictures::Get(std::string_view file) {
    if (auto it = sprites_.find(file); it != sprites_.end()) return it->second;
    if (!manifestRead_) ReadManifest();
    engine::SpriteRef sprite;
    if (auto it = sizes_.find(file); it != sizes_.end()) {
        const std::string resource = (std::filesystem::path("pictures") / file).replace_extension().generic_string();
        sprite = std::make_shared<engine::Sprite>(
            resource, [resource](engine::Renderer&) { return engine::Resources::LoadPicture(resource); }, it->second);
    } else {
        engine::Log::ErrorF("ads: picture {} is not in the picture manifest; shown as a plain colour", file);
    }
    sprites_.emplace(std::string(file), sprite);
    return sprite;
}
