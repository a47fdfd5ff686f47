// The asset loader: lookup order over the roots, folder listings, refused paths, pictures and clips.
#include "support/ChildProcess.h"
#include "support/FileKinds.h"
#include "support/TempDir.h"
#include "WavFile.h"

#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/platform/Graphics.h"
#include "engine/platform/Log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <map>

using engine::AssetKind;
using engine::AssetLoader;
using engine::AssetRoots;
using engine::LogCapture;
using engine::LogLevel;
using engine::Resources;
namespace fs = std::filesystem;

namespace {

void WriteText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

std::vector<std::string> Names(const std::vector<engine::TextAsset>& assets) {
    std::vector<std::string> names;
    for (const auto& a : assets) names.push_back(a.name);
    return names;
}

int ErrorCount(const LogCapture& log) {
    int n = 0;
    for (const auto& line : log.Lines()) n += line.level == LogLevel::Error ? 1 : 0;
    return n;
}

// Counts picture loads; the textures it hands out only carry the file they came from.
class CountingRenderer : public engine::Renderer {
public:
    struct FileTexture : engine::Texture {
        std::string file;
    };
    std::map<std::string, int> loads;

    engine::Vec2 OutputSize() const override { return {1080, 1920}; }
    std::shared_ptr<engine::Texture> LoadPicture(const std::string& filePath) override {
        ++loads[filePath];
        auto t = std::make_shared<FileTexture>();
        t->file = filePath;
        return t;
    }
    std::shared_ptr<engine::Texture> RenderText(std::string_view, const engine::TextStyle&, float) override { return nullptr; }
    engine::Vec2 MeasureText(std::string_view, const engine::TextStyle&, float) override { return {}; }
    void BeginFrame(engine::Color) override {}
    void Draw(const engine::Texture&, const engine::Rect&, const engine::Rect&, float, engine::Color) override {}
    void FillRect(const engine::Rect&, engine::Color) override {}
    void SetClip(const engine::Rect*) override {}
    void EndFrame() override {}
    bool SaveScreenshot(const std::string&) override { return false; }
};

// The game's rule in miniature (the game's own is the modes table's): "Classic/World_<digits>/Level_<digits>".
engine::UserRecordRule LevelRecordsOnly() {
    auto digits = [](std::string_view s) { return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos; };
    auto folder = [digits](std::string_view f) { return f.starts_with("Classic/World_") && digits(f.substr(14)); };
    return {.record = [folder, digits](std::string_view p) {
                const size_t slash = p.rfind('/');
                return slash != std::string_view::npos && folder(p.substr(0, slash)) &&
                       p.substr(slash + 1).starts_with("Level_") && digits(p.substr(slash + 7));
            },
            .folder = folder};
}

class ResourcesTest : public ::testing::Test {
protected:
    ResourcesTest() {
        WriteText(assets() / "levels/Classic/World_0/Level_3.json", R"({"shipped": 3})");
        WriteText(assets() / "levels/Classic/World_0/Level_4.json", R"({"shipped": 4})");
        WriteText(assets() / "Ad/settings.json", R"({"isLog": true})");
        WriteText(assets() / "Ad/Init/OPPO/b_banner.json", "b");
        WriteText(assets() / "Ad/Init/OPPO/a_interstitial.json", "a");
        WriteText(assets() / "Ad/Init/OPPO/B_upper.txt", "B");
        WriteText(assets() / "Ad/Init/OPPO/unit_10.json", "10");
        WriteText(assets() / "Ad/Init/OPPO/unit_2.json", "2");
        WriteText(assets() / "Ad/Init/OPPO/.unit_2.json.swp", "editor leftover");
        WriteText(assets() / "Ad/Init/OPPO/notes.md", "not a record");
        WriteText(assets() / "Ad/Init/OPPO/nested/deeper.json", "not listed");
        WriteText(assets() / "Texts/both.json", "json wins");
        WriteText(assets() / "Texts/both.txt", "txt loses");
        WriteText(assets() / "Texts/plain.txt", "plain");
        loader().Configure(assets(), data(), LevelRecordsOnly());
    }

    fs::path assets() const { return root_ / "assets"; }
    fs::path data() const { return root_ / "data"; }
    AssetLoader& loader() { return engine_.Service<AssetLoader>(); }

    TempDir root_;
    engine::Engine engine_;
};

}  // namespace

TEST_F(ResourcesTest, LoadsRecordsByPathWithoutExtension) {
    LogCapture log;
    auto level = Resources::Load("Classic/World_0/Level_3");
    ASSERT_TRUE(level);
    EXPECT_EQ(level->name, "Level_3");
    EXPECT_EQ(level->text, R"({"shipped": 3})");
    EXPECT_EQ(level->filePath, assets() / "levels/Classic/World_0/Level_3.json");

    auto settings = Resources::Load("Ad/settings");
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->text, R"({"isLog": true})");

    EXPECT_EQ(Resources::Load("Texts/both")->text, "json wins");
    EXPECT_EQ(Resources::Load("Texts/plain")->text, "plain");

    // Missing records are an ordinary answer ("no such level"), not an error.
    EXPECT_FALSE(Resources::Load("Classic/World_0/Level_99"));
    EXPECT_FALSE(Resources::Load("Ad/settings.json"));  // the extension is never part of the path
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ResourcesTest, TheUserLevelFolderComesBeforeTheShippedLevels) {
    WriteText(data() / "levels/Classic/World_0/Level_3.json", R"({"user": 3})");
    WriteText(data() / "levels/Classic/World_0/Level_60.json", R"({"user": 60})");
    // Pictures and sounds never come from the level folders.
    WriteText(data() / "levels/Pictures/ball.png", "user picture");
    WriteText(assets() / "Pictures/ball.png", "shipped picture");

    EXPECT_EQ(Resources::Load("Classic/World_0/Level_3")->text, R"({"user": 3})");
    EXPECT_EQ(Resources::Load("Classic/World_0/Level_4")->text, R"({"shipped": 4})");
    EXPECT_EQ(Resources::Load("Classic/World_0/Level_60")->text, R"({"user": 60})");
    // What a caller that refused the player's record goes back to.
    EXPECT_EQ(Resources::Load("Classic/World_0/Level_3", AssetRoots::ShippedOnly)->text, R"({"shipped": 3})");
    EXPECT_FALSE(Resources::Load("Classic/World_0/Level_60", AssetRoots::ShippedOnly));
    EXPECT_EQ(loader().userLevelDirectory(), data() / "levels");
    EXPECT_EQ(loader().Find("Pictures/ball", AssetKind::Picture), assets() / "Pictures/ball.png");

    const auto all = Resources::LoadAll("Classic/World_0");
    EXPECT_EQ(Names(all), (std::vector<std::string>{"Level_3", "Level_4", "Level_60"}));
    EXPECT_EQ(all[0].text, R"({"user": 3})");
}

// Files a player drops into the user level folder must not replace the achievement definitions, the
// ad records or the ad settings; only records named like a level may come from there.
TEST_F(ResourcesTest, OnlyLevelRecordsComeFromTheUserLevelFolder) {
    WriteText(assets() / "achievements.json", R"([{"id": "shipped"}])");
    WriteText(data() / "levels/achievements.json", R"([{"id": "win", "reward_number": "2000000000"}])");
    WriteText(data() / "levels/Ad/settings.json", R"({"isLog": false})");
    WriteText(data() / "levels/Ad/Init/OPPO/b_banner.json", "user banner");
    WriteText(data() / "levels/Ad/Init/OPPO/c_extra.json", "user extra");
    WriteText(data() / "levels/Texts/plain.txt", "user plain");
    WriteText(data() / "levels/Classic/World_0/notes.json", "not a level");
    WriteText(data() / "levels/Classic/World_0/Level_7.json", R"({"user": 7})");
    WriteText(data() / "levels/Bonus/World_0/Level_1.json", "no such mode");

    EXPECT_EQ(Resources::Load("achievements")->text, R"([{"id": "shipped"}])");
    EXPECT_EQ(Resources::Load("Ad/settings")->text, R"({"isLog": true})");
    EXPECT_EQ(Resources::Load("Texts/plain")->text, "plain");
    EXPECT_EQ(Resources::Load("Ad/Init/OPPO/b_banner")->text, "b");
    EXPECT_FALSE(Resources::Load("Ad/Init/OPPO/c_extra"));
    EXPECT_FALSE(Resources::Load("Classic/World_0/notes"));
    EXPECT_FALSE(Resources::Load("Bonus/World_0/Level_1"));
    EXPECT_EQ(Names(Resources::LoadAll("Ad/Init/OPPO")),
              (std::vector<std::string>{"B_upper", "a_interstitial", "b_banner", "unit_10", "unit_2"}));
    EXPECT_EQ(Names(Resources::LoadAll("Classic/World_0")), (std::vector<std::string>{"Level_3", "Level_4", "Level_7"}));
    EXPECT_EQ(Resources::Load("Classic/World_0/Level_7")->text, R"({"user": 7})");
}

TEST_F(ResourcesTest, WithoutARuleNothingComesFromTheUserLevelFolder) {
    WriteText(data() / "levels/Classic/World_0/Level_3.json", R"({"user": 3})");
    loader().Configure(assets(), data());
    EXPECT_EQ(Resources::Load("Classic/World_0/Level_3")->text, R"({"shipped": 3})");
    EXPECT_EQ(Names(Resources::LoadAll("Classic/World_0")), (std::vector<std::string>{"Level_3", "Level_4"}));
}

TEST_F(ResourcesTest, WithoutADataDirectoryOnlyTheShippedAssetsAreRead) {
    WriteText(data() / "levels/Classic/World_0/Level_3.json", R"({"user": 3})");
    loader().Configure(assets(), std::nullopt);
    EXPECT_EQ(Resources::Load("Classic/World_0/Level_3")->text, R"({"shipped": 3})");
    EXPECT_TRUE(loader().userLevelDirectory().empty());
}

TEST_F(ResourcesTest, LoadAllListsOneFolderInByteOrderOfFileNames) {
    const auto all = Resources::LoadAll("Ad/Init/OPPO");
    // Upper case before lower case and "unit_10" before "unit_2": plain byte order, no natural sort.
    EXPECT_EQ(Names(all), (std::vector<std::string>{"B_upper", "a_interstitial", "b_banner", "unit_10", "unit_2"}));
    EXPECT_EQ(all[0].text, "B");
    EXPECT_TRUE(Resources::LoadAll("Ad/Init/VIVO").empty());
    EXPECT_EQ(Names(Resources::LoadAll("Texts")), (std::vector<std::string>{"both", "plain"}));
    EXPECT_EQ(Resources::LoadAll("Texts")[0].text, "json wins");
}

TEST_F(ResourcesTest, PathsThatLeaveTheAssetsAreRefusedWithOneLogLine) {
    WriteText(root_ / "secret.json", "outside");
    const std::vector<std::string> bad = {
        "../secret", "Ad/../../secret", "/etc/passwd", "Ad//settings", "./Ad/settings", "Ad/./settings",
        "Ad\\settings", "Ad/settings/", std::string("Ad/set\0tings", 12), "", "..",
    };
    for (const auto& path : bad) {
        SCOPED_TRACE(path);
        LogCapture log;
        EXPECT_FALSE(Resources::Load(path));
        EXPECT_EQ(ErrorCount(log), 1);
    }
    for (const std::string folder : {"..", "../assets", "/tmp", "Ad/.."}) {
        SCOPED_TRACE(folder);
        LogCapture log;
        EXPECT_TRUE(Resources::LoadAll(folder).empty());
        EXPECT_EQ(ErrorCount(log), 1);
    }
    LogCapture log;
    EXPECT_EQ(Resources::LoadAll("").size(), 0u);  // the roots themselves hold no records here
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ResourcesTest, SymlinksMayNotLeadOutOfTheirRoot) {
    WriteText(root_ / "outside/secret.json", "outside");
    WriteText(root_ / "outside/more.json", "outside too");
    fs::create_symlink(root_ / "outside/secret.json", assets() / "Ad/escape.json");
    fs::create_directory_symlink(root_ / "outside", assets() / "Linked");
    // A link that stays inside the assets is fine.
    fs::create_symlink(assets() / "Ad/settings.json", assets() / "Ad/alias.json");
    {
        LogCapture log;
        EXPECT_FALSE(Resources::Load("Ad/escape"));
        EXPECT_EQ(ErrorCount(log), 1);
    }
    {
        LogCapture log;
        EXPECT_FALSE(Resources::Load("Linked/secret"));
        EXPECT_EQ(ErrorCount(log), 1);
    }
    {
        LogCapture log;
        EXPECT_TRUE(Resources::LoadAll("Linked").empty());
        EXPECT_EQ(ErrorCount(log), 1);
    }
    {
        LogCapture log;
        const auto ad = Names(Resources::LoadAll("Ad"));
        EXPECT_EQ(ad, (std::vector<std::string>{"alias", "settings"}));
        EXPECT_EQ(ErrorCount(log), 1);  // the escaping link, skipped
    }
    EXPECT_EQ(Resources::Load("Ad/alias")->text, R"({"isLog": true})");
}

namespace {

// Looks a level up past what stands in its place in the user folder; 0 when the shipped record came,
// with the lines it should (see the codes in the test below).
int LookUpPastOddFile(testsupport::FileKind kind, const fs::path& user) {
    LogCapture log;
    const auto level = Resources::Load("Classic/World_0/Level_3");
    if (!level || level->text != R"({"shipped": 3})") return 1;
    const auto all = Resources::LoadAll("Classic/World_0");
    if (all.size() != 2 || all[0].text != R"({"shipped": 3})") return 2;
    Resources::Load("Classic/World_0/Level_3");
    const int lines = kind == testsupport::FileKind::DanglingLink ? 0 : 1;
    if (ErrorCount(log) != lines || static_cast<int>(log.Lines().size()) != lines) return 3;
    if (lines == 1 && log.Lines()[0].text.find(user.string()) == std::string::npos) return 4;
    return 0;
}

}  // namespace

// What stands in a record's place and cannot be read (a directory, a FIFO, which an ordinary open would
// wait on, links, no permission) gives way to the next root's record, in a lookup and in a listing,
// with one line the first time. (A link to a file outside the root is refused, see above.)
TEST_F(ResourcesTest, WhatCannotBeReadInTheUserFolderGivesWayToTheShippedRecordWithOneLine) {
    using testsupport::FileKind;
    std::error_code ec;
    for (const fs::path& d : {root_.path(), data(), assets()}) fs::permissions(d, fs::perms(0755), ec);
    for (FileKind kind : {FileKind::Directory, FileKind::Fifo, FileKind::LinkToDirectory, FileKind::DanglingLink,
                          FileKind::LinkLoop, FileKind::Unreadable}) {
        SCOPED_TRACE(testsupport::Name(kind));
        const fs::path user = data() / "levels/Classic/World_0/Level_3.json";
        ASSERT_EQ(testsupport::MakeFileKind(kind, user), "");
        for (fs::path d = user.parent_path(); d != root_.path(); d = d.parent_path()) fs::permissions(d, fs::perms(0755), ec);
        loader().ClearCaches();
        const int status = childprocess::ExitStatus(
            [&] {
                alarm(10);  // a lookup waiting on the FIFO ends here
                return LookUpPastOddFile(kind, user);
            },
            testsupport::NeedsUnprivilegedReader(kind));
        EXPECT_EQ(status, 0) << "1 the lookup, 2 the listing not the shipped record, 3 not one line, 4 the line does not "
                                "name the file, 101 an exception, 200 blocked";
    }
}

TEST_F(ResourcesTest, PicturesResolveToFilesAndLoadOncePerRenderer) {
    WriteText(assets() / "Pictures/tile_straight.png", "png bytes");
    WriteText(assets() / "Pictures/ball.jpg", "jpg bytes");
    EXPECT_EQ(loader().Find("Pictures/tile_straight", AssetKind::Picture), assets() / "Pictures/tile_straight.png");
    EXPECT_EQ(loader().Find("Pictures/ball", AssetKind::Picture), assets() / "Pictures/ball.jpg");
    // Pictures are not searched among the level roots, and texts are not pictures.
    EXPECT_FALSE(loader().Find("Ad/settings", AssetKind::Picture));

    // Nothing draws yet: no texture, and no complaint.
    EXPECT_EQ(Resources::LoadPicture("Pictures/ball"), nullptr);

    auto& graphics = engine_.Service<engine::Graphics>();
    auto renderer = std::make_unique<CountingRenderer>();
    CountingRenderer* counting = renderer.get();
    graphics.SetRenderer(std::move(renderer));

    auto first = Resources::LoadPicture("Pictures/tile_straight");
    auto again = Resources::LoadPicture("Pictures/tile_straight");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, again);
    EXPECT_EQ(counting->loads[(assets() / "Pictures/tile_straight.png").string()], 1);
    EXPECT_EQ(Resources::LoadPicture("Pictures/none"), nullptr);

    // A new renderer cannot draw the old one's textures.
    auto replacement = std::make_unique<CountingRenderer>();
    CountingRenderer* second = replacement.get();
    graphics.SetRenderer(std::move(replacement));
    auto fresh = Resources::LoadPicture("Pictures/tile_straight");
    EXPECT_NE(fresh, first);
    EXPECT_EQ(second->loads.size(), 1u);
}

TEST_F(ResourcesTest, SoundClipsCarryTheirLength) {
    WriteWav(assets() / "Sounds/slide.wav", 11025);  // half a second at 22050 Hz
    auto clip = Resources::LoadAudioClip("Sounds/slide");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "slide");
    EXPECT_DOUBLE_EQ(clip->length(), 0.5);
    EXPECT_EQ(clip->frequency(), 22050);
    EXPECT_EQ(Resources::LoadAudioClip("Sounds/slide"), clip);
    EXPECT_EQ(Resources::LoadAudioClip("Sounds/none"), nullptr);

    // A file that is no sound is found out when its length is first needed, not at load: one error,
    // and a clip of length 0 that stays cached.
    WriteText(assets() / "Sounds/broken.wav", "RIFF but not really");
    LogCapture log;
    auto broken = Resources::LoadAudioClip("Sounds/broken");
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(ErrorCount(log), 0);
    EXPECT_EQ(broken->length(), 0.0);
    EXPECT_EQ(broken->length(), 0.0);
    EXPECT_EQ(Resources::LoadAudioClip("Sounds/broken"), broken);
    EXPECT_EQ(ErrorCount(log), 1);
}

TEST(AssetDirectory, AnExplicitFolderWinsOverTheBuiltInOne) {
    EXPECT_EQ(AssetLoader::LocateAssetDirectory(fs::path("/opt/game/assets")), fs::path("/opt/game/assets"));
    // The test binary lies in its build tree and has no installed folder, so the checkout's folder is used.
    EXPECT_EQ(AssetLoader::LocateAssetDirectory(), fs::path(GM_ASSET_DIR));
}

TEST(AssetDirectory, AMissingAssetsFolderIsReportedOnce) {
    engine::Engine engine;
    LogCapture log;
    engine.Service<AssetLoader>().Configure("/nonexistent/glide-marble/assets", std::nullopt);
    EXPECT_EQ(ErrorCount(log), 1);
    EXPECT_FALSE(Resources::Load("Classic/World_0/Level_0"));
    EXPECT_EQ(ErrorCount(log), 1);
}

TEST(ResourcePath, Shapes) {
    struct Case {
        std::string path;
        bool valid;
    };
    const std::vector<Case> cases = {
        {"Classic/World_0/Level_3", true}, {"Ad/Init/OPPO/x", true}, {"a", true}, {"名字/关卡", true},
        {"a..b/c", true}, {"...", true},  // dots inside a name are only a name
        {"", false}, {"/a", false}, {"a/", false}, {"a//b", false}, {"..", false}, {"a/../b", false},
        {".", false}, {"a/./b", false}, {"a\\b", false}, {"a\nb", false},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::IsValidResourcePath(c.path), c.valid) << c.path;
    EXPECT_TRUE(engine::IsValidResourcePath("", true));
}
