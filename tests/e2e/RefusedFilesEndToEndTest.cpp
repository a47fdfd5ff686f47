// Files the game refuses, on the real binary: a level record of the player's that cannot be played
// gives way to the shipped level, and a picture that declares a huge size is left out with one line,
// without the memory its size would take; in both cases the run goes on and ends normally.
#include "GameProcess.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace {

namespace fs = std::filesystem;
using e2e::RunProcess;
using e2e::TempDir;

const std::string kGame = GLIDE_MARBLE_BINARY;

void Write(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TEST(RefusedFiles, APlayersLevelRecordWithoutAGoalGivesWayToTheShippedLevel) {
    TempDir dir;
    const fs::path data = dir.File("data");
    const fs::path record = data / "levels/Classic/World_0/Level_0.json";
    Write(record, R"({"size": 2, "maps": [{"type": "Start", "paths": ["Right"]}, {"type": "Normal", "paths": ["Left", "Up"]},
                                         {"type": "None"}, {"type": "None"}]})");
    const auto r = RunProcess({kGame, "--headless", "--data-dir", data.string(), "--autoplay", "1", "--mode", "Classic"}, 120);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_TRUE(std::regex_match(r.out, std::regex(R"(Classic/0/0 moves=\d+ target=\d+ stars=3\n)"))) << r.out;
    EXPECT_NE(r.err.find(record.string() + " cannot be read: maps: 0 goal tiles, a level has exactly one"), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find(record.string() + " refused; playing the shipped"), std::string::npos) << r.err;
}

// 20000 x 20000 pixels declared by a PNG of a few hundred bytes, written as the PNG format has it
// (chunk lengths and CRCs), in place of the home screen's background.
std::string PngDeclaring(uint32_t width, uint32_t height, int depth, int colourType) {
    const auto crc = [](const std::string& bytes) {
        uint32_t c = 0xFFFFFFFFu;
        for (unsigned char b : bytes) {
            c ^= b;
            for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
        }
        return ~c;
    };
    const auto be = [](uint32_t v) {
        return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
    };
    const auto chunk = [&](const std::string& type, const std::string& body) {
        return be(static_cast<uint32_t>(body.size())) + type + body + be(crc(type + body));
    };
    std::string ihdr = be(width) + be(height);
    ihdr += static_cast<char>(depth);
    ihdr += static_cast<char>(colourType);
    ihdr += std::string(3, '\0');
    // A zlib stream of one stored block of 64 zero bytes.
    std::string pixels = std::string("\x78\x01\x01\x40\x00\xbf\xff", 7) + std::string(64, '\0') + be(64u << 16 | 1u);
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", pixels) + chunk("IEND", "");
}

TEST(RefusedFiles, APictureDeclaringAHugeSizeIsLeftOutWithoutTakingItsMemory) {
    TempDir dir;
    const fs::path assets = dir.File("assets");
    fs::copy(GM_ASSET_DIR, assets, fs::copy_options::recursive);
    // Both PNG readers: stb_image takes 8-bit RGB, SDL_image 16-bit RGBA.
    const struct {
        const char* what;
        std::string file;
    } cases[] = {{"8-bit RGB", PngDeclaring(20000, 20000, 8, 2)}, {"16-bit RGBA", PngDeclaring(20000, 20000, 16, 6)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path background = assets / "pictures/screens/home_bg.png";
        Write(background, c.file);
        const std::string shot = dir.File("home.png");
        const auto r = RunProcess({kGame, "--headless", "--assets", assets.string(), "--data-dir", dir.File("data"),
                                   "--frames", "30", "--screenshot", shot});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_NE(r.err.find("picture " + background.string() +
                             " cannot be read: it declares 20000x20000 pixels, more than 8192 a side"),
                  std::string::npos)
            << r.err;
        EXPECT_TRUE(fs::exists(shot));
        // The home screen takes some 60 MB; the picture alone would have taken gigabytes.
        EXPECT_LT(r.peakMemoryKb, 300 * 1024) << "peak " << r.peakMemoryKb << " kB";
    }
}

}  // namespace
