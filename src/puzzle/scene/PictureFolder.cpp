// Picture folders and PNG headers for the frame sequences and the catalogue.
#include "puzzle/scene/PictureFolder.h"

#include "engine/assets/Resources.h"
#include "engine/platform/Log.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <string>
#include <system_error>

namespace picturefolder {

// Turns picture files into sprites, singly or a folder at a time, and reads a PNG's size from its
// first 24 bytes without decoding the image. Load checks the resource path, gathers files by
// extension, sorts them and hands each to FromFile, which asks PngSize for the size when its
// caller gave none. PngSize answers nullopt for a file that is too short or has other contents.
std::optional<engine::Vec2> PngSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::array<unsigned char, 24> head{};
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return std::nullopt;
    static constexpr std::array<unsigned char, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(kSignature.begin(), kSignature.end(), head.begin())) return std::nullopt;
    // The first chunk is IHDR: big-endian width and height right after its type.
    auto be32 = [&](size_t at) {
        // Each byte is widened to unsigned before shifting, so a high byte of 0x80 or more does
        // not reach a sign bit. Bytes 00 00 02 80 give 640.
        return (static_cast<unsigned>(head[at]) << 24) | (static_cast<unsigned>(head[at + 1]) << 16) |
               (static_cast<unsigned>(head[at + 2]) << 8) | static_cast<unsigned>(head[at + 3]);
    };
    if (head[12] != 'I' || head[13] != 'H' || head[14] != 'D' || head[15] != 'R') return std::nullopt;
    return engine::Vec2{static_cast<float>(be32(16)), static_cast<float>(be32(20))};
}

engine::SpriteRef FromFile(const std::filesystem::path& file, engine::Vec2 pixelSize) {
    auto sprite = engine::Sprite::FromFile(file.string());
    sprite->name = file.stem().string();
    // A default size means "not given". A file PngSize cannot read, such as a JPEG, keeps that
    // default.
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
    // With an error code, a folder that cannot be opened gives an empty range instead of an
    // exception, and the loop is skipped.
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (!entry.is_regular_file(ec)) continue;
        std::string ext = entry.path().extension().string();
        // Lower case lets "A.PNG" match; the unsigned char parameter keeps negative values away
        // from tolower, which does not accept them.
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
    // Byte order puts "10.png" before "2.png", so numbered frames need leading zeros to come out
    // in sequence.
    for (const auto& f : files) out.push_back(FromFile(f));
    return out;
}

}  // namespace picturefolder
