// Checks the generated pictures and sounds against their manifests and against what the game needs of them.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The root of every path below, fixed when the test is compiled; both manifests and both folder
// scans start from it.
const fs::path kAssets = GM_ASSET_DIR;

// A file that can't be opened gives an empty vector rather than an error, so callers assert a
// minimum size before they index into the bytes. Binary mode matters because the PNG signature
// itself holds line-ending bytes that a text stream may change.
std::vector<unsigned char> ReadFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// The last argument turns exceptions off: a missing or malformed file yields a discarded value,
// which SetUp turns into a readable failure.
nlohmann::json ReadJson(const fs::path& p) {
    std::ifstream f(p);
    return nlohmann::json::parse(f, nullptr, false);
}

// Reads big-endian, as PNG stores its integers: 00 00 01 00 gives 256. Nothing checks the range,
// so at + 3 must lie inside d. Each byte is widened before its shift, since a byte of 0x80 or more
// moved up by 24 would not fit a signed int.
std::uint32_t Be32(const std::vector<unsigned char>& d, size_t at) {
    return (std::uint32_t{d[at]} << 24) | (std::uint32_t{d[at + 1]} << 16) | (std::uint32_t{d[at + 2]} << 8) | d[at + 3];
}

// The little-endian counterpart for WAV fields: 44 AC 00 00 gives 44100. It has the same
// precondition on at as Be32.
std::uint32_t Le32(const std::vector<unsigned char>& d, size_t at) {
    return std::uint32_t{d[at]} | (std::uint32_t{d[at + 1]} << 8) | (std::uint32_t{d[at + 2]} << 16) |
           (std::uint32_t{d[at + 3]} << 24);
}

// The result is unsigned; a caller reading audio samples has to cast it to a signed 16-bit type
// itself.
std::uint16_t Le16(const std::vector<unsigned char>& d, size_t at) {
    return static_cast<std::uint16_t>(d[at] | (d[at + 1] << 8));
}

// Counts whatever regular files lie in the folder and its subfolders, so a manifest takes its
// share of the budget too. A missing folder throws, which fails the test.
std::uintmax_t FolderBytes(const fs::path& dir) {
    std::uintmax_t total = 0;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        if (e.is_regular_file()) total += e.file_size();
    }
    return total;
}

// Loads the picture manifest anew for each test, as googletest builds a fresh fixture every time.
// A fatal failure in SetUp keeps the test body from running, so the bodies can use List() without
// checking again.
class Pictures : public ::testing::Test {
protected:
    void SetUp() override {
        manifest_ = ReadJson(kAssets / "pictures" / "manifest.json");
        ASSERT_FALSE(manifest_.is_discarded()) << "pictures/manifest.json is missing or not JSON";
        // List() indexes a const object, where nlohmann::json does not allow an absent key, so the
        // key has to be proved here.
        ASSERT_TRUE(manifest_.contains("pictures"));
    }
    const nlohmann::json& List() const { return manifest_["pictures"]; }
    // The pointer leads into manifest_ and is good only while the fixture lives; nullptr means no
    // entry has that file name.
    const nlohmann::json* Find(const std::string& file) const {
        for (const auto& e : List()) {
            if (e["file"] == file) return &e;
        }
        return nullptr;
    }
    // Direction sets of the entries of one tile type, each as a sorted list of path names.
    std::set<std::vector<std::string>> ShapesOf(const std::string& type) const {
        std::set<std::vector<std::string>> shapes;
        for (const auto& e : List()) {
            // Entries that are not tiles have no tileType and read as "", so they are passed over
            // without an error.
            if (e.value("tileType", "") != type) continue;
            auto paths = e["paths"].get<std::vector<std::string>>();
            // Sorting makes the order in the manifest irrelevant: Up, Down and Down, Up both
            // become {"Down", "Up"} and count as one shape.
            std::sort(paths.begin(), paths.end());
            shapes.insert(paths);
        }
        return shapes;
    }

    nlohmann::json manifest_;
};

TEST_F(Pictures, EveryEntryIsAnRgbaPngOfTheListedSizeAndNoPictureIsUnlisted) {
    std::set<std::string> listed;
    for (const auto& e : List()) {
        const std::string file = e["file"];
        EXPECT_TRUE(listed.insert(file).second) << "listed twice: " << file;
        const auto d = ReadFile(kAssets / "pictures" / file);
        // 33 bytes are the 8-byte signature plus the whole IHDR chunk (4 length, 4 type, 13 data,
        // 4 checksum). The data starts at 16, which puts width at 16, height at 20, bit depth at
        // 24 and colour type at 25, all inside the asserted size.
        ASSERT_GE(d.size(), 33u) << file;
        const std::array<unsigned char, 8> sig = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
        EXPECT_TRUE(std::equal(sig.begin(), sig.end(), d.begin())) << file;
        EXPECT_EQ(Be32(d, 16), e["width"].get<std::uint32_t>()) << file;
        EXPECT_EQ(Be32(d, 20), e["height"].get<std::uint32_t>()) << file;
        EXPECT_EQ(d[24], 8) << file << ": bit depth";
        // Cairo stores a fully opaque picture as RGB; only full-screen backgrounds may be opaque.
        if (file.rfind("screens/", 0) == 0) {
            EXPECT_TRUE(d[25] == 6 || d[25] == 2) << file << ": colour type";
        } else {
            EXPECT_EQ(d[25], 6) << file << ": colour type must be RGBA";
        }
        EXPECT_FALSE(e.value("description", "").empty()) << file;
    }
    // The loop above goes from manifest to disk; this one goes from disk to manifest, so a stray
    // picture is caught as well.
    for (const auto& f : fs::recursive_directory_iterator(kAssets / "pictures")) {
        if (f.path().extension() != ".png") continue;
        // The generic form uses forward slashes on every platform, matching manifest names such as
        // "ui/toast.png".
        const auto rel = fs::relative(f.path(), kAssets / "pictures").generic_string();
        EXPECT_TRUE(listed.count(rel)) << "picture not in the manifest: " << rel;
    }
}

TEST_F(Pictures, TileCatalogueHasEveryKindThatLevelsUse) {
    // Each pair is in alphabetical order because ShapesOf sorts its lists; {"Up", "Down"} would
    // never be found. Four sides taken two at a time give these six tracks.
    const std::set<std::vector<std::string>> tracks = {{"Down", "Up"},   {"Left", "Right"}, {"Right", "Up"},
                                                       {"Left", "Up"},   {"Down", "Right"}, {"Down", "Left"}};
    const std::set<std::vector<std::string>> ends = {{"Up"}, {"Down"}, {"Left"}, {"Right"}};
    for (const char* type : {"Normal", "Fixed"}) {
        const auto shapes = ShapesOf(type);
        // Only presence is asked for here, so further shapes are allowed, whereas Start and Goal
        // below must have exactly the four ends.
        for (const auto& t : tracks) EXPECT_TRUE(shapes.count(t)) << type << " " << t[0] << "-" << t[1];
    }
    for (const char* type : {"Start", "Goal"}) EXPECT_EQ(ShapesOf(type), ends) << type;
    for (const auto& e : List()) {
        if (!e.contains("tileType")) continue;
        EXPECT_EQ(e["width"], 256) << e["file"];
        EXPECT_EQ(e["height"], 256) << e["file"];
    }
}

TEST_F(Pictures, HintCatalogueCoversEveryRouteShapeInGridDirections) {
    // A set of sets, so two entries whose vectors differ only in order count as the same shape.
    std::set<std::set<std::array<int, 3>>> shapes;
    // A direction that was never filled in reads as {0, 0, 0} in the checks below, which fails the
    // comparison instead of crashing.
    std::map<std::string, std::array<int, 3>> byName;
    for (const auto& e : List()) {
        if (!e.contains("hintPath")) continue;
        std::set<std::array<int, 3>> s;
        for (const auto& v : e["hintPath"]) {
            const std::array<int, 3> a = {v[0].get<int>(), v[1].get<int>(), v[2].get<int>()};
            // One step along one axis: (0, -1) gives 1 and passes, while (1, 1) gives 2 and (0, 0)
            // gives 0.
            EXPECT_EQ(std::abs(a[0]) + std::abs(a[1]), 1) << e["file"] << ": not a unit grid vector";
            EXPECT_EQ(a[2], 0) << e["file"];
            s.insert(a);
        }
        EXPECT_TRUE(shapes.insert(s).second) << "shape drawn twice: " << e["file"];
        // A shape with a single vector is an end, so its one side name can be tied to that vector;
        // with two vectors the pairing would be unclear.
        if (s.size() == 1) byName[e["sides"][0]] = *s.begin();
    }
    EXPECT_EQ(shapes.size(), 10u) << "4 ends, 2 straights, 4 bends";
    // Up is the direction in which the grid's y grows.
    EXPECT_EQ(byName["Up"], (std::array<int, 3>{0, 1, 0}));
    EXPECT_EQ(byName["Down"], (std::array<int, 3>{0, -1, 0}));
    EXPECT_EQ(byName["Left"], (std::array<int, 3>{-1, 0, 0}));
    EXPECT_EQ(byName["Right"], (std::array<int, 3>{1, 0, 0}));
}

TEST_F(Pictures, StarAnimationFramesAreContiguousAndAlike) {
    // Keyed by frame number, so iteration is in ascending order and a repeated number replaces the
    // earlier entry, leaving the map smaller than the manifest's own frame count.
    std::map<int, const nlohmann::json*> frames;
    for (const auto& e : List()) {
        if (e.contains("frame")) frames[e["frame"].get<int>()] = &e;
    }
    ASSERT_GE(frames.size(), 8u);
    ASSERT_LE(frames.size(), 12u);
    int expect = 0;
    for (const auto& [index, e] : frames) {
        // Counts up from 0 beside the map: with frames 0 to 6 and 8, the last is compared with 7
        // and fails.
        EXPECT_EQ(index, expect++);
        EXPECT_EQ((*e)["frames"].get<size_t>(), frames.size());
        EXPECT_EQ((*e)["width"], (*frames.begin()->second)["width"]);
        EXPECT_EQ((*e)["height"], (*frames.begin()->second)["height"]);
    }
}

TEST_F(Pictures, ScreensFindTheirNamedPictures) {
    const char* required[] = {
        "pieces/ball.png", "pieces/star.png", "pieces/star_slot.png", "pieces/gem.png", "pieces/lock.png",
        "board/cell_empty.png", "board/board_frame.png", "ui/dialog_panel.png", "ui/dialog_ribbon.png",
        "ui/toast.png", "ui/button_green.png", "ui/button_orange.png", "ui/button_grey.png",
        "ui/button_round_green.png", "ui/level_passed.png", "ui/level_current.png", "ui/level_locked.png",
        "ui/level_stars_0.png", "ui/level_stars_3.png", "ui/world_card_0.png", "ui/world_card_3.png",
        "ui/world_card_locked.png", "screens/home_bg.png", "screens/game_bg.png", "screens/title_plaque.png",
        "icons/undo.png", "icons/redo.png", "icons/hint.png", "icons/skip.png", "icons/pause.png", "icons/back.png",
        "icons/sound_on.png", "icons/sound_off.png", "icons/music_on.png", "icons/music_off.png", "icons/lock.png",
        "icons/play.png", "icons/home.png", "icons/replay.png", "icons/next.png", "icons/close.png",
        "icons/star.png", "icons/classic.png", "icons/video.png"};
    // Find consults the manifest alone; that the file exists and is a proper PNG is checked by the
    // first test.
    for (const char* f : required) EXPECT_NE(Find(f), nullptr) << f;
    // One praise picture per Compliment.Type, indexed in the enumeration's order.
    const char* kinds[] = {"Threehit", "Fourhit", "GoodJob", "Great", "Welldone", "Excellent", "Awesome"};
    for (int i = 0; i < 7; ++i) {
        const auto* e = Find(std::string("compliments/") + kinds[i] + ".png");
        ASSERT_NE(e, nullptr) << kinds[i];
        EXPECT_EQ((*e)["index"], i);
    }
}

TEST_F(Pictures, FolderStaysWithinItsSizeBudget) {
    EXPECT_LT(FolderBytes(kAssets / "pictures"), 6u * 1024 * 1024);
}

class Sounds : public ::testing::Test {
protected:
    void SetUp() override {
        manifest_ = ReadJson(kAssets / "sounds" / "manifest.json");
        ASSERT_FALSE(manifest_.is_discarded()) << "sounds/manifest.json is missing or not JSON";
        ASSERT_TRUE(manifest_.contains("sounds"));
    }
    // Returns pointers into manifest_, sorted by value, so that a position in the result can be
    // compared with an enumeration value whatever the order in the file.
    std::vector<const nlohmann::json*> OfKind(const std::string& kind) const {
        std::vector<const nlohmann::json*> out;
        for (const auto& e : manifest_["sounds"]) {
            if (e["kind"] == kind) out.push_back(&e);
        }
        std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return (*a)["value"] < (*b)["value"]; });
        return out;
    }

    nlohmann::json manifest_;
};

TEST_F(Sounds, EnumerationsAreCoveredInOrder) {
    const std::vector<std::string> others = {"Slide", "Win", "GetStar", "BallEnd", "Star1", "Star2", "Star3"};
    const auto o = OfKind("Sound.Others");
    // Must be fatal, because the loop indexes others with positions from o.
    ASSERT_EQ(o.size(), others.size());
    for (size_t i = 0; i < o.size(); ++i) {
        // Value equal to position rules out both gaps and repeats.
        EXPECT_EQ((*o[i])["value"], static_cast<int>(i));
        EXPECT_EQ((*o[i])["name"], others[i]);
    }
    const auto b = OfKind("Sound.Button");
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ((*b[0])["name"], "Default");
    EXPECT_EQ((*b[0])["value"], 0);
    const auto m = OfKind("Music.Type");
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ((*m[0])["name"], "Background1");
    // Music values start at 1, not 0 as the sound kinds do.
    EXPECT_EQ((*m[0])["value"], 1);
    EXPECT_EQ((*m[1])["name"], "Background2");
    EXPECT_EQ((*m[1])["value"], 2);
}

// Effects: 16-bit mono PCM at 44.1 kHz, audible but never clipped, as long as the manifest says.
TEST_F(Sounds, EffectsAreWellFormedPcmWav) {
    for (const char* kind : {"Sound.Others", "Sound.Button"}) {
        for (const auto* e : OfKind(kind)) {
            const std::string file = (*e)["file"];
            const auto d = ReadFile(kAssets / "sounds" / file);
            // 44 bytes is the plain WAV header with the data chunk straight after the format
            // chunk; the fixed offsets below rely on that layout.
            ASSERT_GE(d.size(), 44u) << file;
            EXPECT_EQ(std::string(d.begin(), d.begin() + 4), "RIFF") << file;
            EXPECT_EQ(std::string(d.begin() + 8, d.begin() + 16), "WAVEfmt ") << file;
            EXPECT_EQ(Le16(d, 20), 1) << file << ": PCM";
            EXPECT_EQ(Le16(d, 22), 1) << file << ": mono";
            EXPECT_EQ(Le32(d, 24), 44100u) << file;
            EXPECT_EQ(Le16(d, 34), 16) << file;
            const auto bytes = Le32(d, 40);
            // The data must reach exactly to the end of the file, so an extra chunk after it fails
            // as surely as a truncated file.
            ASSERT_EQ(bytes + 44, d.size()) << file;
            // Two bytes per sample at 44100 samples a second: 88200 bytes make 1 second. The
            // tolerance of 2 ms is about 88 samples.
            EXPECT_NEAR(bytes / 2 / 44100.0, (*e)["seconds"].get<double>(), 0.002) << file;
            int peak = 0;
            for (size_t i = 44; i + 1 < d.size(); i += 2) {
                // Widened to int before abs, so that -32768 becomes 32768 and is reported as
                // clipped.
                peak = std::max(peak, std::abs(static_cast<int>(static_cast<std::int16_t>(Le16(d, i)))));
            }
            // The quotient is 8191, so the loudest sample must lie between 8192 and 32766.
            EXPECT_GT(peak, 32767 / 4) << file << ": too quiet";
            EXPECT_LT(peak, 32767) << file << ": clipped";
        }
    }
}

TEST_F(Sounds, MusicLoopsAreOggVorbisOfAFittingLength) {
    for (const auto* e : OfKind("Music.Type")) {
        const std::string file = (*e)["file"];
        const auto d = ReadFile(kAssets / "sounds" / file);
        ASSERT_GT(d.size(), 64u) << file;
        EXPECT_EQ(std::string(d.begin(), d.begin() + 4), "OggS") << file;
        const std::string head(d.begin(), d.begin() + 64);
        // A Vorbis stream opens with a packet of byte 1 and "vorbis", which sits just behind the
        // first Ogg page header and so within these 64 bytes.
        EXPECT_NE(head.find("\x01vorbis"), std::string::npos) << file;
        EXPECT_TRUE((*e)["loop"].get<bool>()) << file;
        // The length is the manifest's figure; the audio is not decoded to confirm it.
        EXPECT_GE((*e)["seconds"].get<double>(), 20.0) << file;
        EXPECT_LE((*e)["seconds"].get<double>(), 40.0) << file;
    }
    EXPECT_LT(FolderBytes(kAssets / "sounds"), 8u * 1024 * 1024);
}

}  // namespace
