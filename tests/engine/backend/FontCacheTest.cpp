// The face lookup and the font opening on worker threads: what the renderer gets when it asks before
// they are done, what it logs when they fail, and the lookup's own outcomes.
#include "support/FileKinds.h"

#include "engine/backend/sdl/FontLocator.h"
#include "engine/backend/sdl/SdlLibraries.h"
#include "engine/backend/sdl/TextLayout.h"
#include "engine/platform/Log.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <latch>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::FontCache;
using engine::FontFace;
using engine::FontLocator;
using engine::FoundFace;
using engine::PendingFace;
using engine::TextStyle;

TextStyle Style(float px) {
    TextStyle s;
    s.pixelSize = px;
    return s;
}

// The drawn text as its rows of pixels, for exact comparisons.
struct Drawn {
    // Both stay 0 and rows stays empty when there is no font or no surface. Two failed drawings
    // would compare equal, so tests check a size above 0 first.
    int width = 0, height = 0;
    std::vector<std::vector<Uint32>> rows;
};

// The size is used for both the font and the style, and the pixels are copied into rows so that
// the surface can be freed here.
Drawn Draw(FontCache& fonts, const char* text, float px) {
    Drawn d;
    TTF_Font* font = fonts.Get(px, false);
    if (font == nullptr) return d;
    SDL_Surface* s = engine::DrawTextLayout(font, engine::LayOutText(font, text, Style(px), 0), Style(px));
    if (s == nullptr) return d;
    d.width = s->w;
    d.height = s->h;
    for (int y = 0; y < s->h; ++y) {
        // The pitch is the row length in bytes and can exceed the width times 4. Rows are
        // therefore found by byte offset and only s->w pixels are copied, which keeps padding out
        // of the comparisons.
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        d.rows.emplace_back(row, row + s->w);
    }
    SDL_FreeSurface(s);
    return d;
}

class FontCacheTest : public testing::Test {
protected:
    void SetUp() override {
        face = FontLocator::FindCjkFace();
        // The skip returns from SetUp at once, so dir is still an empty path when TearDown runs.
        if (!face) GTEST_SKIP() << "no CJK font installed";
        // The process id keeps test runs going on at the same time out of each other's folder.
        dir = std::filesystem::temp_directory_path() / ("gm_fonts_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        // With an error code, remove_all reports a failure there and does not throw out of the
        // teardown.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // As a fixture member it outlives the font caches, which the tests hold as locals.
    engine::SdlLibraries libraries;
    std::optional<FontFace> face;
    std::filesystem::path dir;
};

TEST_F(FontCacheTest, ATextAskedForBeforeTheLookupEndsIsDrawnAsWithAKnownFace) {
    FontCache known(face);
    const Drawn expected = Draw(known, "滑行弹珠 Glide", 40);
    ASSERT_GT(expected.width, 0);

    // The promise stands in for the lookup, so the cache is built while its face is still unknown
    // and Draw has to get a font all the same.
    std::promise<FoundFace> lookup;
    FontCache pending(PendingFace(lookup.get_future().share()));
    std::latch asked(1);
    std::thread finish([&] {
        asked.wait();
        lookup.set_value(FoundFace{face, {}});
    });
    asked.count_down();  // the lookup ends only after the text has been asked for
    const Drawn drawn = Draw(pending, "滑行弹珠 Glide", 40);
    // The thread uses asked and lookup by reference, so it has to end before they do.
    finish.join();
    EXPECT_EQ(drawn.width, expected.width);
    EXPECT_EQ(drawn.height, expected.height);
    // Comparing inside EXPECT_TRUE keeps the pixel values out of the failure message.
    EXPECT_TRUE(drawn.rows == expected.rows) << "the pixels differ";
    // The same font serves other sizes after the hand-over.
    EXPECT_EQ(Draw(pending, "中", 20).rows, Draw(known, "中", 20).rows);
}

TEST_F(FontCacheTest, AOneLineTextIsTheSameLineOfALongerText) {
    FontCache fonts(face);
    TTF_Font* font = fonts.Get(30, false);
    ASSERT_NE(font, nullptr);
    // With a smaller line skip, ink of the second line could fall into the first line's rows and
    // the row comparison below would fail.
    ASSERT_GE(TTF_FontLineSkip(font), TTF_FontHeight(font)) << "the lines would overlap";
    const Drawn one = Draw(fonts, "弹珠，滑！", 30);
    const Drawn two = Draw(fonts, "弹珠，滑！\n弹珠，滑！", 30);
    ASSERT_GT(one.height, 0);
    ASSERT_EQ(one.width, two.width);
    // This also keeps two.rows[y] in range in the loop below.
    ASSERT_GT(two.height, one.height);
    for (int y = 0; y < one.height; ++y) ASSERT_EQ(one.rows[y], two.rows[y]) << "row " << y;
    int ink = 0;
    for (const auto& row : one.rows)
        for (Uint32 p : row) {
            // The top 8 bits are the alpha and are masked off: a half-transparent edge pixel
            // 0x80FFFFFF still counts as white. The glyph shapes are carried by the alpha alone.
            ASSERT_EQ(p & 0x00FFFFFFu, 0x00FFFFFFu) << "every pixel is white";
            if ((p >> 24) != 0) ++ink;
        }
    // A fully transparent picture would pass all the checks above, so some visible pixels are
    // required.
    EXPECT_GT(ink, 100);
}

TEST_F(FontCacheTest, AFaceThatCannotBeOpenedIsOneLogLineAndNoFont) {
    const auto notAFont = dir / "notes.ttf";
    std::ofstream(notAFont) << "not a font at all";
    const auto empty = dir / "empty.ttf";
    // The braces matter: with parentheses this would declare a stream named empty and create no
    // file.
    std::ofstream{empty};
    // An ordinary read-only open of a FIFO waits for a writer, and none ever comes here, so a
    // cache that tried it would hang the test.
    const auto fifo = dir / "fifo.ttf";
    ASSERT_EQ(testsupport::MakeFileKind(testsupport::FileKind::Fifo, fifo), "");
    const std::filesystem::path cases[] = {notAFont, empty, dir / "missing.ttf", dir, fifo};
    for (const auto& file : cases) {
        // A new capture for each file starts the count of lines at zero again.
        engine::LogCapture log;
        // The face is handed over ready-made, so no lookup takes part and the failure comes from
        // the opening.
        FontCache fonts(PendingFace(FontFace{file, 0, "x"}));
        EXPECT_EQ(fonts.Get(20, false), nullptr) << file;
        EXPECT_FALSE(fonts.HasFace()) << file;
        // Another size and another flag give no second log line: the failure holds for the whole
        // cache.
        EXPECT_EQ(fonts.Get(30, true), nullptr) << file;
        ASSERT_EQ(log.Lines().size(), 1u) << file;
        const std::string& line = log.Lines()[0].text;
        EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
        // rfind from position 0 can match only at the start, so this is a prefix test. The reason
        // in the middle of the line is left open.
        EXPECT_EQ(line.rfind("font " + file.string() + " cannot be opened: ", 0), 0u) << line;
        EXPECT_TRUE(line.ends_with("; texts are not drawn")) << line;
    }
    // The face index must exist in the file too.
    engine::LogCapture log;
    // The file is the one found in SetUp, so only the index 999 can make the opening fail.
    FontCache fonts(PendingFace(FontFace{face->file, 999, "x"}));
    EXPECT_EQ(fonts.Get(20, false), nullptr);
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(FontCacheTest, TheLookupsProblemsAreLoggedOnceOnTheOwnersThread) {
    const std::string problem = "no font with Chinese characters found (install fonts-noto-cjk or pass --font FILE); "
                                "texts are not drawn";
    const auto lookup = [&] {
        // launch::async forces a thread of its own, and each call gives a new lookup with the same
        // problem.
        return PendingFace(
            std::async(std::launch::async, [&] { return FoundFace{std::nullopt, {problem}}; }).share());
    };
    engine::LogCapture log;
    {
        FontCache fonts(lookup());
        EXPECT_EQ(fonts.Get(20, false), nullptr);
        EXPECT_EQ(fonts.Get(40, false), nullptr);
        EXPECT_EQ(log.Count(problem), 1);
    }
    // Destroying a cache that has already reported the problem does not report it again.
    EXPECT_EQ(log.Count(problem), 1);
    { FontCache neverAsked(lookup()); }
    EXPECT_EQ(log.Count(problem), 2) << "reported also when no text was asked for";
    EXPECT_EQ(log.Lines().size(), 2u);
}

TEST_F(FontCacheTest, TheOverrideFileWinsAndAnUnreadableOneFallsBack) {
    const FoundFace chosen = FontLocator::Find(face->file);
    ASSERT_TRUE(chosen.face);
    EXPECT_EQ(chosen.face->file, face->file);
    // The override names only a file, so its first face is taken, even where the automatic lookup
    // chose another index.
    EXPECT_EQ(chosen.face->index, 0);
    EXPECT_TRUE(chosen.problems.empty());

    const auto missing = dir / "missing.ttf";
    const FoundFace fallback = FontLocator::Find(missing);
    ASSERT_TRUE(fallback.face);
    // The fallback is the same face that SetUp found without an override.
    EXPECT_EQ(fallback.face->file, face->file);
    EXPECT_EQ(fallback.face->index, face->index);
    ASSERT_EQ(fallback.problems.size(), 1u);
    EXPECT_EQ(fallback.problems[0], "font file " + missing.string() + " does not exist; looking for a CJK font instead");
    // Nor is a directory or a FIFO (which an ordinary open would wait on) taken for a font.
    for (auto kind : {testsupport::FileKind::Directory, testsupport::FileKind::Fifo}) {
        const auto odd = dir / (std::string(testsupport::Name(kind)) + ".ttf");
        ASSERT_EQ(testsupport::MakeFileKind(kind, odd), "");
        const FoundFace other = FontLocator::Find(odd);
        ASSERT_TRUE(other.face) << testsupport::Name(kind);
        EXPECT_EQ(other.face->file, face->file);
        ASSERT_EQ(other.problems.size(), 1u);
        EXPECT_EQ(other.problems[0].rfind("font file " + odd.string() + " is a ", 0), 0u) << other.problems[0];
    }

    // The lookup on a worker thread finds the same, and logs nothing itself.
    engine::LogCapture log;
    const PendingFace pending = PendingFace::Start(missing);
    // The result is held by reference, so pending stays a named local for as long as started is
    // used.
    const FoundFace& started = pending.Wait();
    ASSERT_TRUE(started.face);
    EXPECT_EQ(started.face->file, face->file);
    EXPECT_EQ(started.problems, fallback.problems);
    // The problem about the missing file travels in the result, for the cache's owner to log.
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(FontCacheTest, WithoutAChineseFontTheLookupSaysSo) {
    // fontconfig reads FONTCONFIG_FILE on every fresh configuration: one that names no font folder.
    const auto config = dir / "fonts.conf";
    std::ofstream(config) << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                             "<fontconfig></fontconfig>\n";
    const char* before = std::getenv("FONTCONFIG_FILE");
    // The text is copied because setenv may invalidate the pointer from getenv. Afterwards before
    // is only compared with null.
    const std::string saved = before != nullptr ? before : "";
    setenv("FONTCONFIG_FILE", config.c_str(), 1);
    engine::LogCapture log;
    const auto resolved = FontLocator::Resolve(std::nullopt);
    // Wait returns once the worker is done, so its lookup ends before the variable is put back.
    // The result is copied because the PendingFace is a temporary.
    const FoundFace found = PendingFace::Start(std::nullopt).Wait();
    // The variable is restored ahead of the checks, and one that was unset is removed, not left
    // empty, so later tests see the original setting.
    if (before != nullptr)
        setenv("FONTCONFIG_FILE", saved.c_str(), 1);
    else
        unsetenv("FONTCONFIG_FILE");

    const std::string problem = "no font with Chinese characters found (install fonts-noto-cjk or pass --font FILE); "
                                "texts are not drawn";
    EXPECT_FALSE(resolved);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, problem));
    // Both lookups failed, yet there is one line: Resolve logs the problem itself, while the
    // worker's lookup only returns it.
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_FALSE(found.face);
    EXPECT_EQ(found.problems, std::vector<std::string>{problem});
}

}  // namespace
