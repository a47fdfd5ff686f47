// Picture folders and PNG headers for the frame sequences and the catalogue.
#include "ui/widgets/PictureFolder.h"

#include "engine/assets/Resources.h"
#include "engine/platform/Log.h"
#include "engine/platform/RegularFile.h"

#include <algorithm>
#include <array>
#include <string>
#include <system_error>

namespace picturefolder {

// Turns image files into sprites whose pixel size is known before they are decoded, from the first
// 24 bytes of a PNG. Load lists a folder and hands each file to FromFile, which asks PngSize when
// no size was given; PngSize reads the bytes and PngSizeOf checks and parses them.
std::optional<engine::Vec2> PngSize(const std::filesystem::path& file) {
    engine::FileProblem problem;
    const auto head = engine::ReadRegularFileStart(file, 24, problem);
    if (!head) return std::nullopt;
    return PngSizeOf(*head);
}

std::optional<engine::Vec2> PngSizeOf(std::string_view head) {
    if (head.size() < 24) return std::nullopt;
    static constexpr std::string_view kSignature{"\x89PNG\r\n\x1a\n", 8};
    if (head.substr(0, 8) != kSignature) return std::nullopt;
    // The first chunk is IHDR: big-endian width and height right after its type.
    auto be32 = [&](size_t at) {
        // Goes through unsigned char first: where char is signed, a byte such as 0xF0 would
        // otherwise spread ones over the higher bytes.
        auto b = [&](size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(head[at + i])); };
        // The bytes 00 00 04 38 give 4 * 256 + 56 = 1080.
        return (b(0) << 24) | (b(1) << 16) | (b(2) << 8) | b(3);
    };
    if (head.substr(12, 4) != "IHDR") return std::nullopt;
    return engine::Vec2{static_cast<float>(be32(16)), static_cast<float>(be32(20))};
}

engine::SpriteRef FromFile(const std::filesystem::path& file, engine::Vec2 pixelSize) {
    auto sprite = engine::Sprite::FromFile(file.string());
    sprite->name = file.stem().string();
    // A zero size counts as not given. It stays zero when the file is not a readable PNG, as for
    // the .jpg and .bmp files that Load accepts.
    if (pixelSize == engine::Vec2{})
        if (auto size = PngSize(file)) pixelSize = *size;
    sprite->pixelSize = pixelSize;
    return sprite;
}

std::vector<engine::SpriteRef> Load(std::string_view folder) {
    std::vector<engine::SpriteRef> out;
    if (!engine::IsValidResourcePath(folder)) {
        engine::Log::ErrorF("picture folder \"{}\" is not a valid resource path", folder);
        return out;
    }
    const std::filesystem::path dir = engine::Resources::Get().assetDirectory() / std::string(folder);
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (!entry.is_regular_file(ec)) continue;
        std::string ext = entry.path().extension().string();
        // Lower case lets "A.PNG" pass the test below; tolower is undefined for negative values,
        // hence the unsigned char parameter.
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        if (ext == ".png" || ext == ".jpg" || ext == ".jpeg" || ext == ".bmp") files.push_back(entry.path());
    }
    if (ec || files.empty()) {
        engine::Log::WarningF("picture folder \"{}\" has no pictures ({})", folder, dir.string());
        return out;
    }
    // Byte order of the file names, as the asset loader lists records.
    std::sort(files.begin(), files.end(),
              [](const auto& a, const auto& b) { return a.filename().string() < b.filename().string(); });
    // In byte order "f10.png" comes before "f2.png", so numbered frames need leading zeros to play
    // in sequence.
    for (const auto& f : files) out.push_back(FromFile(f));
    return out;
}

}  // namespace picturefolder
