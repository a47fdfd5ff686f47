// The SDL renderer on an offscreen surface: fills, tints, clips, rotation, text and screenshots,
// checked pixel by pixel.
#include "engine/backend/sdl/SdlRenderer.h"

#include "engine/backend/sdl/FontLocator.h"
#include "engine/backend/sdl/SdlLibraries.h"
#include "engine/platform/Log.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

namespace {

using engine::Color;
using engine::Rect;
using engine::TextStyle;

// The defaulted comparison lets EXPECT_EQ check a whole colour at once, with channels from 0 to
// 255.
struct Rgba {
    int r, g, b, a;
    bool operator==(const Rgba&) const = default;
};
// GoogleTest prints a failed comparison through this operator, so a wrong pixel shows as its
// channels.
std::ostream& operator<<(std::ostream& o, const Rgba& c) {
    return o << "rgba(" << c.r << "," << c.g << "," << c.b << "," << c.a << ")";
}

// A loaded PNG may have another pixel layout, so the surface is converted first and the copy
// freed; the caller keeps its own. Rows are stepped in bytes by pitch, which may be larger than
// the width times 4. The point must lie inside the surface.
Rgba PixelOf(SDL_Surface* s, int x, int y) {
    Uint32 p = 0;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    p = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch)[x];
    SDL_FreeSurface(argb);
    return {static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255), static_cast<int>(p & 255),
            static_cast<int>(p >> 24)};
}

// Gives each test a renderer that draws into a 64 x 48 surface in memory, so no window is needed
// and any pixel can be read back.
class SdlRendererTest : public testing::Test {
protected:
    static constexpr int kW = 64, kH = 48;

    // The font is optional: without one the renderer still works for the tests that draw no text.
    void SetUp() override { renderer = MakeRenderer(engine::FontLocator::FindCjkFace()); }

    // A software renderer draws straight into the surface's memory. The mode is a parameter so
    // that a test can apply a window's rules to the same kind of output.
    std::unique_ptr<engine::SdlRenderer> MakeRenderer(std::optional<engine::FontFace> face,
                                                      engine::SdlRenderer::Mode mode = engine::SdlRenderer::Mode::Offscreen) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
        return std::make_unique<engine::SdlRenderer>(SDL_CreateSoftwareRenderer(surface),
                                                     std::make_unique<engine::FontCache>(std::move(face)), mode, surface);
    }

    // Reads one pixel from the renderer's output, normally after EndFrame. The pitch of 4 is one
    // row of one ARGB pixel, and the shifts take the channels out of it.
    Rgba At(int x, int y) {
        Uint32 p = 0;
        SDL_Rect r{x, y, 1, 1};
        SDL_RenderReadPixels(renderer->sdl(), &r, SDL_PIXELFORMAT_ARGB8888, &p, 4);
        return {static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255), static_cast<int>(p & 255),
                static_cast<int>(p >> 24)};
    }

    // A 4 x 2 texture: left half white, right half black, opaque.
    std::shared_ptr<engine::Texture> HalfWhite() {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 2, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, 0xFF000000u);
        SDL_Rect left{0, 0, 2, 2};
        SDL_FillRect(s, &left, 0xFFFFFFFFu);
        // The surface is freed right after this, so the texture must not depend on it.
        auto t = renderer->CreateTexture(s);
        SDL_FreeSurface(s);
        return t;
    }

    // The process id in the directory name keeps test programs running side by side from touching
    // each other's files.
    std::filesystem::path TempPng(const char* name) {
        auto dir = std::filesystem::temp_directory_path() / ("gm_renderer_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        return dir / name;
    }
    // remove_all does nothing when the directory is missing, so tests that never asked for a file
    // pass through here too.
    void TearDown() override {
        std::filesystem::remove_all(std::filesystem::temp_directory_path() / ("gm_renderer_" + std::to_string(getpid())));
    }

    // Declared before the renderer because members are destroyed in reverse order: the renderer
    // has to go while SDL is still up.
    engine::SdlLibraries libraries;
    std::unique_ptr<engine::SdlRenderer> renderer;
};

TEST_F(SdlRendererTest, ClearFillAndBlendedFill) {
    EXPECT_EQ(renderer->OutputSize(), (engine::Vec2{kW, kH}));
    renderer->BeginFrame(Color::Hex(0x102030));
    renderer->FillRect({10, 10, 10, 10}, Color::Hex(0xff0000));
    renderer->FillRect({30, 10, 10, 10}, Color(1, 1, 1, 0.5f));
    renderer->EndFrame();
    EXPECT_EQ(At(0, 0), (Rgba{0x10, 0x20, 0x30, 255}));
    EXPECT_EQ(At(15, 15), (Rgba{255, 0, 0, 255}));
    // White at half alpha lands midway between background and white: red (16 + 255) / 2 = 135,
    // blue (48 + 255) / 2 = 151. The 2 allows for rounding.
    const Rgba half = At(35, 15);
    EXPECT_NEAR(half.r, (0x10 + 255) / 2, 2);
    EXPECT_NEAR(half.b, (0x30 + 255) / 2, 2);
}

TEST_F(SdlRendererTest, DrawScalesTintsAndTakesASourceRectangle) {
    auto t = HalfWhite();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width, 4);
    EXPECT_EQ(t->height, 2);
    renderer->BeginFrame(Color::Black());
    // Whole texture, tinted green: the white half turns green, the black half stays black.
    renderer->Draw(*t, {}, {0, 0, 40, 20}, 0, Color(0, 1, 0, 1));
    // Only the white half, through a source rectangle, untinted.
    renderer->Draw(*t, {0, 0, 2, 2}, {44, 0, 20, 20}, 0, Color::White());
    renderer->EndFrame();
    // A tint multiplies each channel, so white becomes the tint and black stays black. The first
    // picture covers x 0 to 40 with its halves meeting at 20; the second covers 44 to 64.
    EXPECT_EQ(At(5, 10), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(At(35, 10), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(At(60, 10), (Rgba{255, 255, 255, 255}));
}

// Nine-slice pieces and tiled fills meet at fractional window positions; cutting each piece's position
// and size to whole pixels separately used to leave a pixel column between neighbours.
TEST_F(SdlRendererTest, PiecesMeetingAtFractionalEdgesLeaveNoGap) {
    auto t = HalfWhite();
    ASSERT_TRUE(t);
    // Neighbours share an edge. 19.99997 is there because it lies just under a whole pixel, where
    // cutting off the fraction would lose a whole column.
    const float edges[] = {0.f, 5.7f, 12.3f, 19.99997f, 27.5f};
    renderer->BeginFrame(Color::Black());
    for (int i = 0; i + 1 < 5; ++i) {
        // The second piece starts at 5.7 and is 6.6 wide. Cut separately to 5 and 6, it would fill
        // columns 5 to 10 while its neighbour starts at 12, leaving column 11 empty.
        const Rect piece{edges[i], 0, edges[i + 1] - edges[i], 10};
        renderer->Draw(*t, {0, 0, 2, 2}, piece, 0, Color::White());
        // The same pieces as fills, further down, because pictures and fills must agree about
        // edges; rows 5 and 25 check one each.
        renderer->FillRect({piece.x, 20, piece.width, 10}, Color::White());
    }
    renderer->EndFrame();
    for (int y : {5, 25}) {
        for (int x = 0; x < 28; ++x) EXPECT_EQ(At(x, y), (Rgba{255, 255, 255, 255})) << "gap at x=" << x << " y=" << y;
        // The last edge, 27.5, fills column 27 and must not reach 28, so closing gaps by making
        // pieces wider would fail here.
        EXPECT_EQ(At(28, y), (Rgba{0, 0, 0, 255})) << "overrun at y=" << y;
    }
}

// Pictures arrive as RGB (no alpha) or byte-order RGBA; both must keep their colours and transparency.
TEST_F(SdlRendererTest, PicturesOfOtherPixelFormatsKeepColourAndAlpha) {
    SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 24, SDL_PIXELFORMAT_RGB24);
    SDL_FillRect(rgb, nullptr, SDL_MapRGB(rgb->format, 200, 40, 10));
    // ABGR8888 names the channels from the high bits down; on a little-endian machine the bytes
    // lie in memory as R, G, B, A.
    SDL_Surface* rgba = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_ABGR8888);
    SDL_FillRect(rgba, nullptr, SDL_MapRGBA(rgba->format, 0, 0, 255, 128));
    auto opaque = renderer->CreateTexture(rgb);
    auto seeThrough = renderer->CreateTexture(rgba);
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(rgba);
    ASSERT_TRUE(opaque && seeThrough);
    // A format without alpha counts as opaque, while the half-transparent picture must not, or it
    // would be copied over the red.
    EXPECT_TRUE(dynamic_cast<engine::SdlTexture*>(opaque.get())->opaque());
    EXPECT_FALSE(dynamic_cast<engine::SdlTexture*>(seeThrough.get())->opaque());
    renderer->BeginFrame(Color::Hex(0xff0000));
    renderer->Draw(*opaque, {}, {0, 0, 10, 10}, 0, Color::White());
    renderer->Draw(*seeThrough, {}, {20, 0, 10, 10}, 0, Color::White());
    renderer->EndFrame();
    EXPECT_EQ(At(5, 5), (Rgba{200, 40, 10, 255}));
    // Blue at alpha 128 over red keeps 127 of 255 parts of the red and adds 128 of blue.
    const Rgba mixed = At(25, 5);
    EXPECT_NEAR(mixed.r, 127, 2);
    EXPECT_EQ(mixed.g, 0);
    EXPECT_NEAR(mixed.b, 128, 2);
}

// Opaque pictures are copied rather than blended; a fading one must still blend.
TEST_F(SdlRendererTest, OpaqueTextureFadesWithItsTint) {
    auto t = HalfWhite();
    auto* sdl = dynamic_cast<engine::SdlTexture*>(t.get());
    ASSERT_NE(sdl, nullptr);
    EXPECT_TRUE(sdl->opaque());
    renderer->BeginFrame(Color::Black());
    // The texture is opaque but the tint is not, so white over black has to give about 128 and not
    // 255.
    renderer->Draw(*t, {0, 0, 2, 2}, {0, 0, 20, 20}, 0, Color(1, 1, 1, 0.5f));
    renderer->Draw(*t, {0, 0, 2, 2}, {30, 0, 20, 20}, 0, Color::White());
    renderer->EndFrame();
    EXPECT_NEAR(At(10, 10).r, 128, 2);
    EXPECT_EQ(At(40, 10).r, 255);

    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, 0xFFFFFFFFu);
    // One transparent pixel among four is enough to make the whole texture count as not opaque.
    static_cast<Uint32*>(s->pixels)[0] = 0x00FFFFFFu;
    auto holed = renderer->CreateTexture(s);
    SDL_FreeSurface(s);
    EXPECT_FALSE(dynamic_cast<engine::SdlTexture*>(holed.get())->opaque());
}

TEST_F(SdlRendererTest, RotationTurnsClockwiseAboutTheCentre) {
    auto t = HalfWhite();
    renderer->BeginFrame(Color::Black());
    // The white left half of a wide rectangle ends up on top after a quarter turn clockwise.
    renderer->Draw(*t, {}, {12, 14, 40, 20}, 90, Color::White());
    renderer->EndFrame();
    // The centre is (32, 24). After the quarter turn the 40 x 20 rectangle covers x 22 to 42 and y
    // 4 to 44, so y 8 lies in its upper half and y 40 in its lower.
    EXPECT_EQ(At(32, 8).r, 255);
    EXPECT_EQ(At(32, 40).r, 0);
}

TEST_F(SdlRendererTest, ClipLimitsDrawingAndAnEmptyClipDrawsNothing) {
    renderer->BeginFrame(Color::Black());
    const Rect clip{0, 0, 32, 48};
    renderer->SetClip(&clip);
    renderer->FillRect({0, 0, kW, kH}, Color::White());
    // A rectangle without area shuts out all drawing. It must not be taken for "no clip", which is
    // what nullptr means: the red fill would then cover the white one.
    const Rect empty{10, 10, 0, 0};
    renderer->SetClip(&empty);
    renderer->FillRect({0, 0, kW, kH}, Color(1, 0, 0, 1));
    renderer->SetClip(nullptr);
    renderer->FillRect({60, 0, 4, 4}, Color(0, 0, 1, 1));
    renderer->EndFrame();
    // The first point is inside the clip and still white, the second outside it and untouched, the
    // third drawn after the clip was lifted.
    EXPECT_EQ(At(10, 20), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(At(40, 20), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(At(62, 2), (Rgba{0, 0, 255, 255}));
}

TEST_F(SdlRendererTest, ScreenshotNeedsAFinishedFrameAndWritesIt) {
    const auto png = TempPng("shot.png");
    {
        engine::LogCapture log;
        // Nothing has been drawn yet, so there is no frame to save; the refusal leaves one log
        // line.
        EXPECT_FALSE(renderer->SaveScreenshot(png.string()));
        EXPECT_EQ(log.Lines().size(), 1u);
        renderer->BeginFrame(Color::Black());
        EXPECT_FALSE(renderer->SaveScreenshot(png.string())) << "not from a half-drawn frame";
    }
    renderer->FillRect({0, 0, 8, 8}, Color(1, 0, 0, 1));
    // Finishes the frame begun in the block above, which makes the next call succeed.
    renderer->EndFrame();
    ASSERT_TRUE(renderer->SaveScreenshot(png.string()));
    // The file is read back through SDL_image, so the check covers what was written and not only
    // the return value.
    SDL_Surface* back = IMG_Load(png.c_str());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->w, kW);
    EXPECT_EQ(back->h, kH);
    EXPECT_EQ(PixelOf(back, 2, 2), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(PixelOf(back, 20, 20), (Rgba{0, 0, 0, 255}));
    SDL_FreeSurface(back);

    engine::LogCapture log;
    // A directory that does not exist is a failure with one log line; the screenshot does not
    // create it.
    EXPECT_FALSE(renderer->SaveScreenshot((png.parent_path() / "missing-dir" / "x.png").string()));
    EXPECT_EQ(log.Lines().size(), 1u);
}

// A window's back buffer is gone after presenting; its frames reach a screenshot only while kept. The
// software renderer stands in for the window here, with the window's rules.
TEST_F(SdlRendererTest, WindowScreenshotNeedsKeptFrames) {
    // Replaces the fixture's renderer. No font is passed because this test draws no text.
    renderer = MakeRenderer(std::nullopt, engine::SdlRenderer::Mode::Window);
    const auto png = TempPng("window.png");
    renderer->BeginFrame(Color(0, 0, 1, 1));
    renderer->EndFrame();
    {
        engine::LogCapture log;
        EXPECT_FALSE(renderer->SaveScreenshot(png.string()));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "screenshot " + png.string() +
                                                              " not written: the window's frames are not kept"));
    }
    // Keeping does not reach back to the frame already presented, so the frame is drawn again. It
    // has the same content as the one before, and must still be kept although frames like the last
    // are otherwise left out.
    renderer->SetKeepLastFrame(true);
    renderer->BeginFrame(Color(0, 0, 1, 1));
    renderer->EndFrame();
    // What is drawn after the last finished frame (here straight onto the output) does not show.
    renderer->FillRect({0, 0, kW, kH}, Color(1, 0, 0, 1));
    ASSERT_TRUE(renderer->SaveScreenshot(png.string()));
    SDL_Surface* back = IMG_Load(png.c_str());
    ASSERT_NE(back, nullptr);
    // Blue is the finished frame; red would mean that the screenshot read the live output.
    EXPECT_EQ(PixelOf(back, 5, 5), (Rgba{0, 0, 255, 255}));
    SDL_FreeSurface(back);
}

TEST_F(SdlRendererTest, PicturesLoadAndAMissingOneIsOneLogLine) {
    const auto png = TempPng("pic.png");
    // Width and height differ, so that swapping them would show.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 5, 3, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, 0x80FF0000u);
    ASSERT_EQ(IMG_SavePNG(s, png.c_str()), 0);
    SDL_FreeSurface(s);
    auto t = renderer->LoadPicture(png.string());
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width, 5);
    EXPECT_EQ(t->height, 3);

    engine::LogCapture log;
    // A file that is not there gives a null texture at once. One with a readable header but broken
    // pixels gives a texture and fails only when drawn.
    EXPECT_EQ(renderer->LoadPicture("/nonexistent/picture.png"), nullptr);
    EXPECT_EQ(log.Lines().size(), 1u);
}

// Frames are compared before they are drawn: one like the last is left out (the output keeps its
// pixels), any difference or a lost output draws.
TEST_F(SdlRendererTest, AFrameLikeTheLastIsLeftOut) {
    auto t = HalfWhite();
    // Only the tint and the place vary between calls; the background and the fill stay the same,
    // so any difference between two frames comes from the arguments.
    const auto frame = [&](Color tint, Rect dst) {
        renderer->BeginFrame(Color::Black());
        renderer->FillRect({0, 0, 8, 8}, Color::Hex(0x336699));
        renderer->Draw(*t, {}, dst, 0, tint);
        renderer->EndFrame();
    };
    frame(Color::White(), {10, 10, 20, 10});
    EXPECT_EQ(renderer->framesDrawn(), 1);
    // The same frame again: it counts as unchanged and not as drawn.
    frame(Color::White(), {10, 10, 20, 10});
    EXPECT_EQ(renderer->framesDrawn(), 1);
    EXPECT_EQ(renderer->framesUnchanged(), 1);
    EXPECT_EQ(At(12, 12), (Rgba{255, 255, 255, 255})) << "the left-out frame's picture stays";
    // Each case is compared with the frame before it. "moved" and "tinted" change one value each;
    // the last two repeat the tinted frame exactly, so only the call in change can make it draw.
    const struct {
        const char* what;
        std::function<void()> change;
        Color tint;
        Rect dst;
    } cases[] = {
        {"moved", [] {}, Color::White(), {11, 10, 20, 10}},
        {"tinted", [] {}, Color(1, 0, 0, 1), {11, 10, 20, 10}},
        {"output lost", [&] { renderer->Invalidate(); }, Color(1, 0, 0, 1), {11, 10, 20, 10}},
        {"output resized", [&] { renderer->OutputResized(); }, Color(1, 0, 0, 1), {11, 10, 20, 10}},
    };
    for (const auto& c : cases) {
        const auto before = renderer->framesDrawn();
        c.change();
        frame(c.tint, c.dst);
        EXPECT_EQ(renderer->framesDrawn(), before + 1) << c.what;
    }
    // Another texture with the same size and place is another picture.
    auto other = HalfWhite();
    renderer->BeginFrame(Color::Black());
    renderer->FillRect({0, 0, 8, 8}, Color::Hex(0x336699));
    renderer->Draw(*other, {}, {11, 10, 20, 10}, 0, Color(1, 0, 0, 1));
    renderer->EndFrame();
    // One first frame, four cases and this one make 6. The first texture is still alive, so the
    // two are distinct objects with equal pixels.
    EXPECT_EQ(renderer->framesDrawn(), 6);
}

// A picture file is decoded at the size it is shown, its width, height and source rectangles staying
// in the file's pixels; shown larger later, it is decoded again from the file.
TEST_F(SdlRendererTest, PicturesAreDecodedAtTheSizeTheyAreShown) {
    const auto png = TempPng("half.png");
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 32, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, 0xFF000000u);
    SDL_Rect left{0, 0, 32, 32};
    SDL_FillRect(s, &left, 0xFFFFFFFFu);
    ASSERT_EQ(IMG_SavePNG(s, png.c_str()), 0);
    SDL_FreeSurface(s);

    auto t = renderer->LoadPicture(png.string());
    ASSERT_TRUE(t);
    // The size is known before any pixels are, so layout can use it without decoding the picture.
    EXPECT_EQ(t->width, 64);
    EXPECT_EQ(t->height, 32);
    const auto& sdl = dynamic_cast<const engine::SdlTexture&>(*t);
    EXPECT_EQ(sdl.get(), nullptr) << "no pixels before the first draw";

    // A 64 x 32 picture shown at 16 x 8 needs a quarter of its pixels each way.
    renderer->SetPictureScale(0.25f);
    renderer->BeginFrame(Color::Hex(0x0000ff));
    renderer->Draw(*t, {}, {0, 0, 16, 8}, 0, Color::White());
    // The left half by the file's pixels, shown at the same quarter size.
    renderer->Draw(*t, {0, 0, 32, 32}, {20, 0, 8, 8}, 0, Color::White());
    renderer->EndFrame();
    EXPECT_FLOAT_EQ(sdl.decodedScale(), 0.25f);
    int w = 0, h = 0;
    // The SDL texture is 64 x 0.25 = 16 by 32 x 0.25 = 8, while t still reports 64 x 32. Source
    // rectangles must therefore be scaled too: {0, 0, 32, 32} becomes the left 8 x 8 of it.
    SDL_QueryTexture(sdl.get(), nullptr, nullptr, &w, &h);
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 8);
    EXPECT_EQ(At(3, 4), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(At(12, 4), (Rgba{0, 0, 0, 255}));
    // Inside the second picture, which shows only the white half. Without scaling its source
    // rectangle, black would come in as well.
    EXPECT_EQ(At(24, 4), (Rgba{255, 255, 255, 255}));

    renderer->BeginFrame(Color::Hex(0x0000ff));
    // The picture scale is still 0.25, but the size drawn now is the file's own, so the picture is
    // decoded again at scale 1.
    renderer->Draw(*t, {}, {0, 0, 64, 32}, 0, Color::White());
    renderer->EndFrame();
    EXPECT_FLOAT_EQ(sdl.decodedScale(), 1.f);
    // At full size the halves meet exactly between columns 31 and 32.
    EXPECT_EQ(At(31, 16), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(At(32, 16), (Rgba{0, 0, 0, 255}));
}

TEST_F(SdlRendererTest, ABrokenPictureFileIsOneLogLineAndDrawsNothing) {
    const auto png = TempPng("broken.png");
    {
        // A PNG header with nothing behind it.
        std::ofstream out(png, std::ios::binary);
        // The PNG signature, then the start of an IHDR chunk of 13 bytes that gives a size of 8 x
        // 8, and the end of the file. That is enough to learn the size, so LoadPicture returns a
        // texture and the failure comes with the first draw.
        const unsigned char header[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                        0, 0, 0, 8, 0, 0, 0, 8};
        out.write(reinterpret_cast<const char*>(header), sizeof header);
    }
    auto t = renderer->LoadPicture(png.string());
    ASSERT_TRUE(t);
    // Capturing starts after loading, so the single line expected below comes from drawing.
    engine::LogCapture log;
    // Drawn three times but reported once: a picture that cannot be decoded must not fill the log
    // at every frame.
    for (int i = 0; i < 3; ++i) {
        renderer->BeginFrame(Color::Black());
        renderer->Draw(*t, {}, {0, 0, kW, kH}, 0, Color::White());
        renderer->EndFrame();
    }
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(At(10, 10), (Rgba{0, 0, 0, 255}));
}

// Averaging weighs colour by alpha: a transparent neighbour thins a pixel out without darkening it.
TEST(PictureDecoder, DownscaleAveragesByAlpha) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 2, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, 0x00000000u);
    SDL_Rect left{0, 0, 2, 2};
    SDL_FillRect(s, &left, 0xFFFF0000u);
    // Each result pixel averages a 2 x 2 block. The left block is all opaque red and comes out
    // unchanged.
    SDL_Surface* half = engine::PictureDecoder::Downscale(s, 2, 1);
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(PixelOf(half, 0, 0), (Rgba{255, 0, 0, 255}));
    SDL_Surface* one = engine::PictureDecoder::Downscale(s, 1, 1);
    ASSERT_NE(one, nullptr);
    // Four of the eight pixels are red, so alpha is 255 / 2, rounded to 128. Red stays 255 because
    // the transparent pixels weigh nothing; a plain average would have halved it as well.
    EXPECT_EQ(PixelOf(one, 0, 0), (Rgba{255, 0, 0, 128}));
    // Downscale returns new surfaces and leaves its source as it was, so all three are freed here.
    SDL_FreeSurface(one);
    SDL_FreeSurface(half);
    SDL_FreeSurface(s);
}

TEST_F(SdlRendererTest, TextureOutlivingItsRendererIsHarmless) {
    auto t = HalfWhite();
    renderer.reset();  // SDL frees the texture with the renderer; the handle must not free it again
    t.reset();
    // There is no value to compare; the test passes by getting here without a crash.
    SUCCEED();
}

TEST_F(SdlRendererTest, TextureOfAnotherRendererIsNotDrawn) {
    auto other = MakeRenderer(std::nullopt);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, 0xFFFFFFFFu);
    // SDL textures belong to the renderer that made them, so this one cannot be drawn by the
    // fixture's renderer. Draw has to leave it out and the frame goes on.
    auto foreign = other->CreateTexture(s);
    SDL_FreeSurface(s);
    renderer->BeginFrame(Color::Black());
    renderer->Draw(*foreign, {}, {0, 0, kW, kH}, 0, Color::White());
    renderer->EndFrame();
    EXPECT_EQ(At(10, 10), (Rgba{0, 0, 0, 255}));
}

// Text tests need a real font and are skipped on machines without a Chinese one, rather than
// failing there.
class SdlTextTest : public SdlRendererTest {
protected:
    // The base set-up comes first because it makes the renderer. A skip in SetUp keeps the test
    // body from running.
    void SetUp() override {
        SdlRendererTest::SetUp();
        if (!engine::FontLocator::FindCjkFace()) GTEST_SKIP() << "no CJK font installed";
    }
    static TextStyle Style(float px, TextStyle::Align align = TextStyle::Align::Left) {
        TextStyle s;
        s.pixelSize = px;
        s.align = align;
        return s;
    }
};

TEST_F(SdlTextTest, FindsAChineseFacePreferringSimplified) {
    auto face = engine::FontLocator::FindCjkFace();
    ASSERT_TRUE(face);
    EXPECT_TRUE(std::filesystem::exists(face->file));
    // The Noto collection holds faces for several regions in one file, so the family name shows
    // whether the simplified Chinese one was picked. Other fonts have other names and are not
    // checked.
    if (face->file.filename().string().find("NotoSansCJK") != std::string::npos) {
        EXPECT_EQ(face->family, "Noto Sans CJK SC");
    }
}

TEST_F(SdlTextTest, MeasuredSizeIsTheTextureSize) {
    // Chinese without spaces, Latin words, a line break and punctuation: each takes another way
    // through line breaking.
    const char* texts[] = {"滑行弹珠", "Glide Marble", "第一行\n第二行更长一些", "点击按钮，弹珠会滑到另一边"};
    for (const char* text : texts) {
        for (float wrap : {0.f, 120.f}) {
            // Measuring and drawing must agree to the pixel, or text placed by its measured size
            // would be stretched when drawn into it.
            const auto measured = renderer->MeasureText(text, Style(24), wrap);
            auto t = renderer->RenderText(text, Style(24), wrap);
            ASSERT_TRUE(t) << text;
            EXPECT_EQ(measured, (engine::Vec2{static_cast<float>(t->width), static_cast<float>(t->height)})) << text;
            // With a wrap of 0 there is no limit to hold the width to.
            if (wrap > 0) {
                EXPECT_LE(t->width, wrap) << text;
            }
        }
    }
}

TEST_F(SdlTextTest, NewlinesAndWrappingMakeLines) {
    const float oneLine = renderer->MeasureText("中文", Style(20), 0).y;
    EXPECT_GT(oneLine, 0);
    const float twoLines = renderer->MeasureText("中文\n中文", Style(20), 0).y;
    // Nearly twice the height, with some slack because a second line adds a line step and not
    // necessarily a full line height.
    EXPECT_GT(twoLines, oneLine * 1.8f);
    // Eight characters of about 20 px each do not fit into 50 px: several lines, none wider.
    const auto wrapped = renderer->MeasureText("滑行弹珠滑行弹珠", Style(20), 50);
    EXPECT_LE(wrapped.x, 50);
    // Only two characters of 20 px fit into 50, so eight of them need about four lines.
    EXPECT_GT(wrapped.y, oneLine * 3);
    // Double spacing stretches the step between lines.
    TextStyle spaced = Style(20);
    spaced.lineSpacing = 2;
    // With the step doubled, two lines take about three line heights instead of two, a factor of
    // 1.5; 1.4 leaves room for the font's own measures.
    EXPECT_GT(renderer->MeasureText("中文\n中文", spaced, 0).y, twoLines * 1.4f);
}

TEST_F(SdlTextTest, LatinWordsStayWholeAndPunctuationDoesNotOpenALine) {
    // LayOutText works on an SDL_ttf font directly, so the test gets one from its own cache, which
    // has to stay alive while the font is in use.
    engine::FontCache fonts(engine::FontLocator::FindCjkFace());
    TTF_Font* font = fonts.Get(20, false);
    ASSERT_NE(font, nullptr);
    int w = 0, h = 0;
    // The limit is the width of the first two words plus 2 px, so "rolls" cannot fit. It must move
    // down whole, and the space at the break belongs to neither line.
    TTF_SizeUTF8(font, "glide marble", &w, &h);
    auto layout = engine::LayOutText(font, "glide marble rolls", Style(20), static_cast<float>(w + 2));
    ASSERT_EQ(layout.lines.size(), 2u);
    EXPECT_EQ(layout.lines[0], "glide marble");
    EXPECT_EQ(layout.lines[1], "rolls");

    TTF_SizeUTF8(font, "弹珠滑", &w, &h);
    layout = engine::LayOutText(font, "弹珠滑，好", Style(20), static_cast<float>(w + 1));
    ASSERT_GE(layout.lines.size(), 2u);
    // rfind with position 0 only looks at the start of the string and gives 0 when the line begins
    // with the comma.
    EXPECT_NE(layout.lines[1].rfind("，", 0), 0u) << "line 2 starts with a comma: " << layout.lines[1];
}

TEST_F(SdlTextTest, TextIsWhiteAndTintable) {
    // Text is rendered white so that the tint alone decides its colour when it is drawn.
    auto t = renderer->RenderText("中", Style(40, TextStyle::Align::Center), 0);
    ASSERT_TRUE(t);
    renderer->BeginFrame(Color::Black());
    renderer->Draw(*t, {}, {0, 0, static_cast<float>(t->width), static_cast<float>(t->height)}, 0, Color(1, 0, 0, 1));
    renderer->EndFrame();
    // Soft edges over black give darker reds, which count as neither; any green or blue means that
    // the text was not purely white or the tint was not applied.
    int red = 0, other = 0;
    // The loops stop at the output's edge, because a 40 px character's texture may be taller than
    // the 48 rows that can be read.
    for (int y = 0; y < std::min(t->height, kH); ++y)
        for (int x = 0; x < std::min(t->width, kW); ++x) {
            const Rgba p = At(x, y);
            if (p.r > 200 && p.g == 0 && p.b == 0) ++red;
            if (p.g > 0 || p.b > 0) ++other;
        }
    // A low bound, since the number of solid pixels depends on the font.
    EXPECT_GT(red, 30);
    EXPECT_EQ(other, 0);
}

TEST_F(SdlTextTest, WithoutAFontTextIsSkipped) {
    // Without a font, text has no size and no texture, and callers have to expect the null.
    auto bare = MakeRenderer(std::nullopt);
    EXPECT_EQ(bare->RenderText("中文", Style(20), 0), nullptr);
    EXPECT_EQ(bare->MeasureText("中文", Style(20), 0), (engine::Vec2{0, 0}));
    // Empty text gives null too, even with a font.
    EXPECT_EQ(renderer->RenderText("", Style(20), 0), nullptr);
}

}  // namespace

// A frame that changed in a few places redraws only those places, and the output is then the same,
// pixel for pixel, as drawing the whole frame: resized, turned, blended and clipped pictures included.
TEST_F(SdlRendererTest, RedrawingOnlyTheChangedAreasLeavesTheFrameAsAWholeDrawWould) {
    // Both renderers get the same commands. One redraws only what changed, the other serves as the
    // reference.
    auto partial = MakeRenderer(std::nullopt);
    auto whole = MakeRenderer(std::nullopt);
    partial->SetRedrawChangedAreasOnly(true);
    // Noise, so that a picture sampled a pixel off shows.
    const auto noise = [](engine::SdlRenderer& r, int w, int h, uint32_t seed, bool translucent) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // The sequence depends only on the seed, so both renderers get identical pictures.
                // Unsigned overflow wraps by definition, which keeps it repeatable.
                seed = seed * 1664525u + 1013904223u;
                // Setting the 0x40 bit keeps alpha between 64 and 255, so that no pixel of a
                // translucent picture vanishes.
                const uint32_t alpha = translucent ? (seed >> 24) | 0x40u : 0xFFu;
                reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x] = (alpha << 24) | (seed & 0xFFFFFFu);
            }
        auto t = r.CreateTexture(s);
        SDL_FreeSurface(s);
        return t;
    };
    // One set for each renderer, since a texture can only be drawn by the renderer that made it.
    struct Pictures {
        std::shared_ptr<engine::Texture> back, board, tile, star[2];
    };
    const auto make = [&](engine::SdlRenderer& r) {
        return Pictures{noise(r, kW, kH, 1, false), noise(r, 44, 34, 2, true), noise(r, 13, 11, 5, false),
                        {noise(r, 9, 9, 3, true), noise(r, 9, 9, 4, true)}};
    };
    const Pictures p[2] = {make(*partial), make(*whole)};
    // One frame: which star is drawn, where and how far it is turned, the fill's colour, the clip,
    // and whether the partial renderer is expected to redraw everything.
    struct Step {
        const char* what;
        int star;
        Rect starAt;
        float turn;
        Color fill;
        Rect clip;
        bool wholeFrame;
    };
    const Rect clip{2, 3, 45, 34};
    // The order matters, as each frame is compared with the one before. The first has no
    // predecessor, and the last changes a clip that also covers the board and the tile, so both
    // are drawn whole.
    const Step steps[] = {
        {"first", 0, {20.4f, 11.6f, 7.3f, 7.3f}, 0, Color(1, 0, 0, 0.5f), clip, true},
        {"another picture in place", 1, {20.4f, 11.6f, 7.3f, 7.3f}, 0, Color(1, 0, 0, 0.5f), clip, false},
        {"moved and grown", 1, {23.9f, 13.2f, 8.8f, 8.1f}, 0, Color(1, 0, 0, 0.5f), clip, false},
        {"turned", 1, {23.9f, 13.2f, 8.8f, 8.1f}, 33, Color(1, 0, 0, 0.5f), clip, false},
        {"two changes far apart", 0, {23.9f, 13.2f, 8.8f, 8.1f}, 33, Color(0, 1, 0, 0.25f), clip, false},
        {"partly outside the clip", 0, {40.2f, 30.7f, 8.8f, 8.1f}, 33, Color(0, 1, 0, 0.25f), clip, false},
        {"another clip", 0, {40.2f, 30.7f, 8.8f, 8.1f}, 33, Color(0, 1, 0, 0.25f), {2, 3, 40, 30}, true},
    };
    for (const Step& s : steps) {
        for (int k = 0; k < 2; ++k) {
            engine::SdlRenderer& r = k == 0 ? *partial : *whole;
            r.BeginFrame(Color::Black());
            r.Draw(*p[k].back, {}, {0, 0, kW, kH}, 0, Color::White());
            r.SetClip(&s.clip);
            r.Draw(*p[k].board, {}, {3, 4, 44, 34}, 0, Color(1, 1, 1, 0.9f));
            // A 13 x 11 picture stretched to 17.6 x 15.2 at a fractional place: cutting its redraw
            // at a changed area must not shift which pixels are sampled.
            r.Draw(*p[k].tile, {}, {18.2f, 9.9f, 17.6f, 15.2f}, 0, Color::White());
            r.Draw(*p[k].star[s.star], {}, s.starAt, s.turn, Color::White());
            r.SetClip(nullptr);
            // Lies to the right of the clip and away from the star, so changing both in one step
            // gives two separate areas.
            r.FillRect({50.5f, 2.2f, 9.1f, 6.6f}, s.fill);
            r.EndFrame();
        }
        SDL_Surface* a = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Surface* b = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
        // Null reads the whole output. Earlier frames count as well: a spot wrongly left alone
        // still shows old pixels here.
        SDL_RenderReadPixels(partial->sdl(), nullptr, SDL_PIXELFORMAT_ARGB8888, a->pixels, a->pitch);
        SDL_RenderReadPixels(whole->sdl(), nullptr, SDL_PIXELFORMAT_ARGB8888, b->pixels, b->pitch);
        int differing = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                differing += reinterpret_cast<Uint32*>(static_cast<Uint8*>(a->pixels) + y * a->pitch)[x] !=
                             reinterpret_cast<Uint32*>(static_cast<Uint8*>(b->pixels) + y * b->pitch)[x];
        SDL_FreeSurface(a);
        SDL_FreeSurface(b);
        EXPECT_EQ(differing, 0) << s.what;
        // The reference must have redrawn all 64 x 48 = 3072 pixels, or equal pictures would prove
        // nothing.
        EXPECT_EQ(whole->pixelsLastRedrawn(), kW * kH) << s.what;
        // A step that changes little has to stay under half the output, 1536 pixels. Without this
        // check, a renderer that redrew everything would pass too.
        if (s.wholeFrame)
            EXPECT_EQ(partial->pixelsLastRedrawn(), kW * kH) << s.what;
        else
            EXPECT_LT(partial->pixelsLastRedrawn(), kW * kH / 2) << s.what;
    }
    // Saving pixels must not change how frames are counted.
    EXPECT_EQ(partial->framesDrawn(), whole->framesDrawn());
    EXPECT_FALSE(partial->RedrawWholeIfSeamed()) << "no large resized picture was cut";
    // Drawing outside a frame leaves pixels no frame knows of: the next frame is drawn whole.
    partial->FillRect({0, 0, 4, 4}, Color::White());
    partial->BeginFrame(Color::Black());
    partial->FillRect({50, 40, 2, 2}, Color::White());
    partial->EndFrame();
    // The small fill alone would have needed only a few pixels.
    EXPECT_EQ(partial->pixelsLastRedrawn(), kW * kH);
}

// A large resized picture cut by a changed area may be sampled a pixel off there; once the screen is
// still, the last frame is drawn whole again, exactly as a whole draw leaves it.
TEST_F(SdlRendererTest, AStillScreenIsDrawnWholeAgainWhereALargeResizedPictureWasCut) {
    renderer->SetRedrawChangedAreasOnly(true);
    // From 37 x 29 to 60.2 x 43.7 is about 1.63 by 1.51 times, so source and output pixels never
    // line up evenly and sampling a pixel off becomes visible in the noise.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 37, 29, 32, SDL_PIXELFORMAT_ARGB8888);
    uint32_t seed = 7;
    for (int y = 0; y < 29; ++y)
        for (int x = 0; x < 37; ++x) {
            seed = seed * 1664525u + 1013904223u;
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x] = 0xFF000000u | (seed & 0xFFFFFFu);
        }
    auto board = renderer->CreateTexture(s);
    SDL_FreeSurface(s);
    const auto frame = [&](float x) {
        renderer->BeginFrame(Color::Black());
        renderer->Draw(*board, {}, {1.5f, 2.5f, 60.2f, 43.7f}, 0, Color::White());  // most of the output
        // Half transparent, so the board beneath has to be redrawn wherever the square was or now
        // is.
        renderer->FillRect({x, 20, 5, 5}, Color(1, 1, 1, 0.5f));
        renderer->EndFrame();
    };
    frame(10);
    EXPECT_FALSE(renderer->RedrawWholeIfSeamed()) << "drawn whole";
    frame(12);
    // The square moved by 2 px, so only a small area may be redrawn. Otherwise the board was not
    // cut and the checks below would test nothing.
    ASSERT_LT(renderer->pixelsLastRedrawn(), kW * kH / 2);
    SDL_Surface* after = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    EXPECT_TRUE(renderer->RedrawWholeIfSeamed());
    EXPECT_EQ(renderer->pixelsLastRedrawn(), kW * kH);
    // Copied out now, because the output is drawn over for the comparison further down.
    SDL_RenderReadPixels(renderer->sdl(), nullptr, SDL_PIXELFORMAT_ARGB8888, after->pixels, after->pitch);
    // The whole redraw removed the seams, so a second call has nothing to do and says so.
    EXPECT_FALSE(renderer->RedrawWholeIfSeamed()) << "once";
    // The same frame drawn whole on a fresh output.
    renderer->Invalidate();
    // Without the Invalidate before it, this frame would equal the last one and be left out, and
    // the output would be compared with itself.
    frame(12);
    SDL_Surface* whole = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_RenderReadPixels(renderer->sdl(), nullptr, SDL_PIXELFORMAT_ARGB8888, whole->pixels, whole->pitch);
    // Counts rows and not pixels. Each row is compared over its 64 x 4 bytes only, since a pitch
    // may add padding whose content means nothing.
    int differing = 0;
    for (int y = 0; y < kH; ++y)
        differing += std::memcmp(static_cast<Uint8*>(after->pixels) + y * after->pitch,
                                 static_cast<Uint8*>(whole->pixels) + y * whole->pitch, kW * 4) != 0;
    EXPECT_EQ(differing, 0);
    SDL_FreeSurface(after);
    SDL_FreeSurface(whole);
}
