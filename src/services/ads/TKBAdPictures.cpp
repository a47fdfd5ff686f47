// Reading the picture manifest for the ad module's pictures.
#include "services/ads/TKBAdPictures.h"

#include "engine/assets/Resources.h"
#include "engine/platform/Log.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <optional>

namespace {

// Wider than any picture a screen could show; beyond it a float would no longer count whole pixels.
constexpr double kMaxPixels = 1 << 20;

// A size as the float the picture keeps; none when it is no positive number of pixels as a float (a
// number as small as 1e-300 is above 0 but becomes 0 or a denormal, and a panel scales by 1 / size).
std::optional<float> Pixels(const nlohmann::json& v) {
    if (!v.is_number() || !(v.get<double>() > 0) || v.get<double>() > kMaxPixels) return std::nullopt;
    const float pixels = v.get<float>();
    if (!std::isnormal(pixels)) return std::nullopt;
    return pixels;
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
        const std::optional<float> width = w != p.end() ? Pixels(*w) : std::nullopt;
        const std::optional<float> height = h != p.end() ? Pixels(*h) : std::nullopt;
        if (!width || !height) {
            engine::Log::WarningF("ads: picture manifest {}: {} has no usable width and height; left out", fileName,
                                  file->get_ref<const std::string&>());
            continue;
        }
        sizes[file->get<std::string>()] = {*width, *height};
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
