// Reading picture files: the shipped pictures come out as SDL_image made them, pixel for pixel;
// palette, grey and colour-key files keep their transparency; broken files are an error, never a crash.
#include "engine/backend/sdl/FontLocator.h"
#include "engine/backend/sdl/PictureDecoder.h"
#include "engine/backend/sdl/SdlLibraries.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/platform/Log.h"
#include "support/FileBytes.h"
#include "support/TempDir.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::PictureDecoder;

constexpr uint32_t kArgb = SDL_PIXELFORMAT_ARGB8888;

// The first pixel that differs between two ARGB8888 surfaces, as text; empty when they are equal.
std::string FirstDifference(SDL_Surface* a, SDL_Surface* b) {
    if (a->w != b->w || a->h != b->h) return "sizes differ";
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x) {
            const Uint32 pa = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(a->pixels) + y * a->pitch)[x];
            const Uint32 pb = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(b->pixels) + y * b->pitch)[x];
            if (pa != pb) {
                char text[96];
                std::snprintf(text, sizeof text, "at %d,%d: %08x against %08x", x, y, pa, pb);
                return text;
            }
        }
    return {};
}

// What the decoder made of a picture before it read PNGs itself: SDL_image's surface, scaled down as
// the decoder scales, in ARGB8888.
SDL_Surface* SdlImageWay(const fs::path& file, float scale) {
    SDL_Surface* s = IMG_Load(file.c_str());
    if (s == nullptr) return nullptr;
    const int w = std::max(1, static_cast<int>(std::ceil(static_cast<float>(s->w) * scale)));
    const int h = std::max(1, static_cast<int>(std::ceil(static_cast<float>(s->h) * scale)));
    SDL_Surface* out = w < s->w || h < s->h ? PictureDecoder::Downscale(s, w, h) : SDL_ConvertSurfaceFormat(s, kArgb, 0);
    SDL_FreeSurface(s);
    return out;
}

// --- a small PNG writer, so that each kind of file can be made exactly ---------------------------

uint32_t Crc32(const std::string& bytes) {
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
        c ^= b;
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

std::string BigEndian(uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

std::string Chunk(const std::string& type, const std::string& data) {
    return BigEndian(static_cast<uint32_t>(data.size())) + type + data + BigEndian(Crc32(type + data));
}

// A zlib stream of stored (uncompressed) blocks.
std::string Stored(const std::string& data) {
    std::string z = "\x78\x01";
    size_t at = 0;
    do {
        const size_t n = std::min<size_t>(65535, data.size() - at);
        z += static_cast<char>(at + n == data.size() ? 1 : 0);
        z += static_cast<char>(n & 255);
        z += static_cast<char>(n >> 8);
        z += static_cast<char>(~n & 255);
        z += static_cast<char>((~n >> 8) & 255);
        z += data.substr(at, n);
        at += n;
    } while (at < data.size());
    uint32_t a = 1, b = 0;
    for (unsigned char c : data) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    return z + BigEndian((b << 16) | a);
}

// The IHDR chunk of a picture of this size and kind.
std::string Header(uint32_t width, uint32_t height, int depth, int colourType) {
    std::string ihdr = BigEndian(width) + BigEndian(height);
    ihdr += static_cast<char>(depth);
    ihdr += static_cast<char>(colourType);
    ihdr += std::string(3, '\0');
    return Chunk("IHDR", ihdr);
}

// A PNG of `rows` (each the row's bytes, unfiltered), with `extra` chunks (PLTE, tRNS) before the pixels.
std::string Png(int width, int depth, int colourType, const std::vector<std::string>& rows, const std::string& extra = {}) {
    std::string scanlines;
    for (const auto& row : rows) scanlines += '\0' + row;
    return std::string("\x89PNG\r\n\x1a\n", 8) + Header(static_cast<uint32_t>(width), static_cast<uint32_t>(rows.size()), depth, colourType) +
           extra + Chunk("IDAT", Stored(scanlines)) + Chunk("IEND", "");
}

// A whole, small PNG whose header declares `width` x `height`: its few pixels could never fill that.
std::string Declaring(uint32_t width, uint32_t height, int depth, int colourType, const std::string& extra = {}) {
    return std::string("\x89PNG\r\n\x1a\n", 8) + Header(width, height, depth, colourType) + extra +
           Chunk("IDAT", Stored(std::string(64, '\0'))) + Chunk("IEND", "");
}

// A baseline JPEG of a small picture (written by SDL_image), and the same file with its frame header
// declaring `width` x `height`.
std::string Jpeg(const fs::path& dir) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, 0xff2080c0);
    const fs::path file = dir / "small.jpg";
    const bool saved = IMG_SaveJPG(s, file.c_str(), 90) == 0;
    SDL_FreeSurface(s);
    return saved ? ReadBytes(file) : std::string();
}
std::string JpegDeclaring(std::string jpeg, uint16_t width, uint16_t height) {
    // Markers from the start of image: FF xx, then a big-endian length that counts itself.
    for (size_t at = 2; at + 9 < jpeg.size();) {
        const auto marker = static_cast<unsigned char>(jpeg[at + 1]);
        if (marker == 0xC0 || marker == 0xC1 || marker == 0xC2) {
            jpeg[at + 5] = static_cast<char>(height >> 8);
            jpeg[at + 6] = static_cast<char>(height & 255);
            jpeg[at + 7] = static_cast<char>(width >> 8);
            jpeg[at + 8] = static_cast<char>(width & 255);
            return jpeg;
        }
        at += 2 + ((static_cast<size_t>(static_cast<unsigned char>(jpeg[at + 2])) << 8) | static_cast<unsigned char>(jpeg[at + 3]));
    }
    return {};
}

std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s += static_cast<char>(v);
    return s;
}

void Write(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

int FileWidth(const fs::path& png) {
    const std::string head = ReadBytes(png).substr(16, 4);
    return (static_cast<unsigned char>(head[0]) << 24) | (static_cast<unsigned char>(head[1]) << 16) |
           (static_cast<unsigned char>(head[2]) << 8) | static_cast<unsigned char>(head[3]);
}

class PictureFiles : public testing::Test {
protected:
    engine::SdlLibraries libraries;
    TempDir dir;
};

TEST_F(PictureFiles, ShippedPicturesComeOutAsSdlImageMadeThem) {
    int checked = 0;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(GM_ASSET_DIR) / "pictures")) {
        if (entry.path().extension() != ".png") continue;
        for (float scale : {1.f, 0.5f}) {
            SCOPED_TRACE(entry.path().string() + " at " + std::to_string(scale));
            SDL_Surface* expected = SdlImageWay(entry.path(), scale);
            ASSERT_NE(expected, nullptr);
            PictureDecoder::Prepared p = PictureDecoder::DecodeNow(entry.path().string(), {scale, kArgb});
            ASSERT_NE(p.surface, nullptr) << p.error;
            EXPECT_EQ(p.surface->format->format, kArgb);
            EXPECT_EQ(FirstDifference(p.surface, expected), "");
            EXPECT_EQ(p.opaque, PictureDecoder::IsOpaque(expected));
            EXPECT_FLOAT_EQ(p.scale, static_cast<float>(expected->w) / static_cast<float>(FileWidth(entry.path())));
            SDL_FreeSurface(p.surface);
            SDL_FreeSurface(expected);
        }
        ++checked;
    }
    EXPECT_GT(checked, 100) << "the shipped pictures were not found";
}

struct Rgba {
    int r, g, b, a;
};

// Each kind of PNG, two pixels wide, drawn over red: transparent pixels show the red.
TEST_F(PictureFiles, EveryKindOfPngKeepsItsColoursAndTransparency) {
    const std::string plte = Chunk("PLTE", Bytes({0, 0, 255, 0, 255, 0}));  // blue, green
    const struct {
        const char* what;
        std::string file;
        Rgba left, right;
        bool opaque;
    } cases[] = {
        {"RGB", Png(2, 8, 2, {Bytes({0, 0, 255, 0, 255, 0})}), {0, 0, 255, 255}, {0, 255, 0, 255}, true},
        {"RGBA", Png(2, 8, 6, {Bytes({0, 0, 255, 255, 0, 255, 0, 0})}), {0, 0, 255, 255}, {255, 0, 0, 255}, false},
        {"RGBA all opaque", Png(2, 8, 6, {Bytes({0, 0, 255, 255, 0, 255, 0, 255})}), {0, 0, 255, 255}, {0, 255, 0, 255}, true},
        {"RGB with a colour key", Png(2, 8, 2, {Bytes({0, 0, 255, 0, 255, 0})}, Chunk("tRNS", Bytes({0, 0, 0, 0, 0, 255}))),
         {255, 0, 0, 255}, {0, 255, 0, 255}, false},
        {"palette", Png(2, 8, 3, {Bytes({0, 1})}, plte), {0, 0, 255, 255}, {0, 255, 0, 255}, false},
        {"palette with a transparent entry", Png(2, 8, 3, {Bytes({0, 1})}, plte + Chunk("tRNS", Bytes({0}))),
         {255, 0, 0, 255}, {0, 255, 0, 255}, false},
        {"palette with half alpha", Png(2, 8, 3, {Bytes({0, 1})}, plte + Chunk("tRNS", Bytes({128, 255}))),
         {127, 0, 128, 255}, {0, 255, 0, 255}, false},
        // SDL_image reads grey as a palette picture, which never counts as opaque.
        {"grey", Png(2, 8, 0, {Bytes({0, 255})}), {0, 0, 0, 255}, {255, 255, 255, 255}, false},
        {"grey and alpha", Png(2, 8, 4, {Bytes({255, 0, 255, 255})}), {255, 0, 0, 255}, {255, 255, 255, 255}, false},
        {"16-bit RGBA", Png(2, 16, 6, {Bytes({0, 0, 0, 0, 255, 255, 255, 255, 0, 0, 255, 255, 0, 0, 0, 0})}),
         {0, 0, 255, 255}, {255, 0, 0, 255}, false},
    };
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 4, 2, 32, kArgb);
    engine::SdlRenderer renderer(SDL_CreateSoftwareRenderer(target), std::make_unique<engine::FontCache>(engine::PendingFace()),
                                 engine::SdlRenderer::Mode::Offscreen, target);
    const auto at = [&](int x) {
        Uint32 p = 0;
        SDL_Rect r{x, 0, 1, 1};
        SDL_RenderReadPixels(renderer.sdl(), &r, kArgb, &p, 4);
        return Rgba{static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255), static_cast<int>(p & 255),
                    static_cast<int>(p >> 24)};
    };
    const auto near = [](Rgba a, Rgba b) {
        return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2 && std::abs(a.a - b.a) <= 2;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = dir / "kind.png";
        Write(file, c.file);
        PictureDecoder::Prepared p = PictureDecoder::DecodeNow(file.string(), {1, kArgb});
        ASSERT_NE(p.surface, nullptr) << p.error;
        EXPECT_EQ(p.opaque, c.opaque);
        SDL_FreeSurface(p.surface);

        auto texture = renderer.LoadPicture(file.string());
        ASSERT_TRUE(texture);
        renderer.BeginFrame(engine::Color::Hex(0xff0000));
        renderer.Draw(*texture, {}, {0, 0, 2, 1}, 0, engine::Color::White());
        renderer.EndFrame();
        const Rgba left = at(0), right = at(1);
        EXPECT_TRUE(near(left, c.left)) << "left " << left.r << "," << left.g << "," << left.b << "," << left.a;
        EXPECT_TRUE(near(right, c.right)) << "right " << right.r << "," << right.g << "," << right.b << "," << right.a;
    }
}

// A file cut short or damaged is an error with a reason (or, for damage the format cannot see, some
// picture), never a crash or a read outside the file.
TEST_F(PictureFiles, ACutOrDamagedFileIsAnErrorNotACrash) {
    const std::string whole = ReadBytes(fs::path(GM_ASSET_DIR) / "pictures/screens/home_bg.png");
    const std::string rgba = ReadBytes(fs::path(GM_ASSET_DIR) / "pictures/screens/title_plaque.png");
    ASSERT_GT(whole.size(), 1000u);
    std::string damaged = whole;
    for (size_t i = 2000; i < 2100; ++i) damaged[i] = static_cast<char>(0xff);
    std::string hugeChunk = whole;
    hugeChunk.replace(33, 4, "\x7f\xff\xff\xff");  // the chunk after IHDR claims 2 GB
    const struct {
        const char* what;
        std::string bytes;
        bool mustFail;
    } cases[] = {
        {"empty", "", true},
        {"the signature only", whole.substr(0, 8), true},
        {"the header cut", whole.substr(0, 30), true},
        {"the header only", whole.substr(0, 33), true},
        {"cut in the pixels", whole.substr(0, 1000), true},
        {"cut halfway", whole.substr(0, whole.size() / 2), true},
        {"RGBA cut halfway", rgba.substr(0, rgba.size() / 2), true},
        {"no end chunk", whole.substr(0, whole.size() - 12), false},
        {"damaged pixels", damaged, false},
        {"a chunk longer than the file", hugeChunk, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = dir / "cut.png";
        Write(file, c.bytes);
        PictureDecoder::Prepared p = PictureDecoder::DecodeNow(file.string(), {1, kArgb});
        if (p.surface == nullptr) {
            EXPECT_FALSE(p.error.empty());
        } else {
            EXPECT_FALSE(c.mustFail) << "decoded a picture from a broken file";
            SDL_FreeSurface(p.surface);
        }
    }
    PictureDecoder::Prepared missing = PictureDecoder::DecodeNow((dir / "none.png").string(), {1, kArgb});
    EXPECT_EQ(missing.surface, nullptr);
    EXPECT_FALSE(missing.error.empty());
}

// Whatever reads a picture (stb_image for 8-bit RGB and RGBA, SDL_image for the other PNGs and for
// JPEGs, the renderer that makes a texture at the declared size while the picture decodes), a file
// that declares more than 8192 pixels a side is refused from its header, with the reason, before any
// memory is taken for its pixels: a 1 MB PNG once made the game take 4 GB. Pictures up to the limit
// still decode.
TEST_F(PictureFiles, APictureDeclaringMoreThanTheLimitIsRefusedFromItsHeader) {
    const std::string plte = Chunk("PLTE", Bytes({0, 0, 255}));
    const std::string jpeg = Jpeg(dir.path());
    ASSERT_FALSE(jpeg.empty()) << IMG_GetError();
    const struct {
        const char* what;
        std::string file;
        const char* reason;  // empty when the picture must decode
    } cases[] = {
        {"RGB (stb_image)", Declaring(20000, 20000, 8, 2), "it declares 20000x20000 pixels, more than 8192 a side"},
        {"RGBA one pixel too wide", Declaring(8193, 1, 8, 6), "it declares 8193x1 pixels, more than 8192 a side"},
        {"16-bit RGBA (SDL_image)", Declaring(1, 20000, 16, 6), "it declares 1x20000 pixels, more than 8192 a side"},
        {"palette (SDL_image)", Declaring(20000, 20000, 8, 3, plte), "it declares 20000x20000 pixels, more than 8192 a side"},
        {"a side past the signed range", Declaring(0x80000000u, 1, 8, 2), "it declares 2147483648x1 pixels, more than 8192 a side"},
        {"no pixels at all", Declaring(0, 16, 8, 2), "it declares 0x16 pixels"},
        {"JPEG (SDL_image)", JpegDeclaring(jpeg, 20000, 20000), "it declares 20000x20000 pixels, more than 8192 a side"},
        {"JPEG one pixel too high", JpegDeclaring(jpeg, 16, 8193), "it declares 16x8193 pixels, more than 8192 a side"},
        {"RGB at the limit", Png(8192, 8, 2, {std::string(8192 * 3, '\x40')}), ""},
        {"grey at the limit (SDL_image)", Png(8192, 8, 0, {std::string(8192, '\x40')}), ""},
        {"a small JPEG", jpeg, ""},
    };
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 4, 2, 32, kArgb);
    engine::SdlRenderer renderer(SDL_CreateSoftwareRenderer(target), std::make_unique<engine::FontCache>(engine::PendingFace()),
                                 engine::SdlRenderer::Mode::Offscreen, target);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.file.empty());
        const fs::path file = dir / (c.file[0] == '\xff' ? "declared.jpg" : "declared.png");
        Write(file, c.file);
        PictureDecoder::Prepared p = PictureDecoder::DecodeNow(file.string(), {1, kArgb});
        engine::LogCapture log;
        auto texture = renderer.LoadPicture(file.string());
        if (texture) {
            renderer.BeginFrame(engine::Color::Hex(0xff0000));
            renderer.Draw(*texture, {}, {0, 0, 2, 1}, 0, engine::Color::White());
            renderer.EndFrame();
        }
        if (*c.reason == '\0') {
            ASSERT_NE(p.surface, nullptr) << p.error;
            EXPECT_GT(p.surface->w, 0);
            EXPECT_TRUE(texture);
            EXPECT_TRUE(log.Lines().empty());
        } else {
            EXPECT_EQ(p.surface, nullptr);
            EXPECT_EQ(p.error, c.reason);
            // The renderer says so once, with the file, and the game goes on without the picture.
            EXPECT_FALSE(texture);
            ASSERT_EQ(log.Lines().size(), 1u);
            EXPECT_EQ(log.Lines()[0].text, "picture " + file.string() + " cannot be read: " + c.reason);
        }
        if (p.surface != nullptr) SDL_FreeSurface(p.surface);
    }
}

}  // namespace
