// The first-move guide in the real binary: a fresh player's first level shows its band and hand, and a
// first move made with real pointer drags (autoplay) completes it in the stored settings.
#include "GameProcess.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

namespace {

using e2e::RunProcess;
using e2e::TempDir;

const std::string kGame = GLIDE_MARBLE_BINARY;

// The colour of a pixel of a PNG as 0xRRGGBB; -1 when the file cannot be read.
long PixelAt(const std::string& png, int x, int y) {
    SDL_Surface* loaded = IMG_Load(png.c_str());
    if (loaded == nullptr) return -1;
    SDL_Surface* img = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(img->pixels) + y * img->pitch);
    const long colour = static_cast<long>(row[x] & 0x00FFFFFFu);
    SDL_FreeSurface(img);
    return colour;
}

bool Dark(long rgb) { return rgb >= 0 && ((rgb >> 16) & 255) < 90 && ((rgb >> 8) & 255) < 70 && (rgb & 255) < 50; }

bool HasKey(const std::string& db, const std::string& key) {
    sqlite3* handle = nullptr;
    if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(handle);
        return false;
    }
    sqlite3_stmt* st = nullptr;
    bool found = false;
    if (sqlite3_prepare_v2(handle, "SELECT 1 FROM prefs WHERE key = ?", -1, &st, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        found = sqlite3_step(st) == SQLITE_ROW;
    }
    sqlite3_finalize(st);
    sqlite3_close(handle);
    return found;
}

TEST(FirstMoveGuideEndToEnd, AFreshPlayerSeesTheGuideAndTheirFirstMoveCompletesIt) {
    TempDir dir;
    const std::string data = dir.File("data");
    const std::string png = dir.File("first.png");
    const auto shown = RunProcess({kGame, "--headless", "--data-dir", data, "--scene", "3", "--frames", "30",
                                   "--screenshot", png});
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    // The band's dark shade on the star row above the board, left of its text (canvas (-380, 530) on
    // 1080 x 1920).
    EXPECT_TRUE(Dark(PixelAt(png, 160, 430))) << std::hex << PixelAt(png, 160, 430);
    EXPECT_FALSE(HasKey(data + "/settings.db", "is_guide_FirstMoveClassic_done"));

    const auto played = RunProcess({kGame, "--headless", "--data-dir", data, "--autoplay", "1", "--mode", "Classic"}, 120);
    ASSERT_EQ(played.exitCode, 0) << played.out << played.err;
    EXPECT_TRUE(HasKey(data + "/settings.db", "is_guide_FirstMoveClassic_done"));
    EXPECT_FALSE(HasKey(data + "/settings.db", "is_guide_FirstMoveStar_done"));

    // The game goes on at the second level, which has no guide: no band there.
    const std::string after = dir.File("second.png");
    const auto next = RunProcess({kGame, "--headless", "--data-dir", data, "--scene", "3", "--frames", "30",
                                  "--screenshot", after});
    ASSERT_EQ(next.exitCode, 0) << next.err;
    EXPECT_FALSE(Dark(PixelAt(after, 160, 430))) << std::hex << PixelAt(after, 160, 430);
}

}  // namespace
