// The asset folder search: option, variable, installed folder, the build's checkout, and the one line
// that names every place tried.
#include "engine/assets/AssetLocation.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using engine::AssetLocation;
using engine::AssetSearch;

// Everything a run reads before its first screen.
void MakeAssets(const fs::path& dir) {
    // The folders come first because an ofstream creates a file but not its parent folder. levels
    // stays empty: for it the folder alone is enough, while the other parts are known by a file.
    fs::create_directories(dir / "levels");
    fs::create_directories(dir / "pictures");
    fs::create_directories(dir / "sounds");
    fs::create_directories(dir / "Ad");
    for (const char* f : {"pictures/manifest.json", "sounds/manifest.json", "game_settings.json", "Ad/settings.json"})
        std::ofstream(dir / f) << "{}";
}

// Lays out one temporary tree with an installed program, a build inside a checkout, and folders to
// name outright. given and checkout are complete.
class AssetSearchTest : public testing::Test {
protected:
    AssetSearchTest() {
        installedExe = tmp / "usr/games/glide-marble";
        // Only the path is set here. The folder does not exist until a test calls
        // MakeAssets(installed), so a test chooses whether the installed copy has its assets.
        installed = tmp / "usr/share/glide-marble/assets";
        buildExe = tmp / "checkout/build/glide-marble";
        checkout = tmp / "checkout/assets";
        MakeAssets(tmp / "given");
        MakeAssets(checkout);
        // half has levels and nothing else, so it exists but is incomplete, and
        // pictures/manifest.json is the part its error names.
        fs::create_directories(tmp / "half/levels");
    }
    // Sets what the automatic search needs and leaves explicitDir and environmentDir alone, so a
    // test that wants a named folder fills those in itself.
    AssetSearch From(fs::path exe) const {
        AssetSearch s;
        s.executable = std::move(exe);
        s.buildDir = tmp / "checkout/build";
        s.sourceAssets = checkout;
        return s;
    }
    TempDir tmp;
    fs::path installedExe, installed, buildExe, checkout;
};

TEST_F(AssetSearchTest, TheInstalledFolderBesideTheProgramWins) {
    MakeAssets(installed);
    const auto found = AssetLocation::Find(From(installedExe));
    ASSERT_TRUE(found.dir) << found.error;
    EXPECT_EQ(*found.dir, installed);
    EXPECT_EQ(AssetLocation::InstalledDir(installedExe), installed);
}

TEST_F(AssetSearchTest, TheCheckoutServesOnlyProgramsInsideItsBuildTree) {
    auto found = AssetLocation::Find(From(buildExe));
    ASSERT_TRUE(found.dir) << found.error;
    EXPECT_EQ(*found.dir, checkout);

    // An installed copy built on the same machine, with its own folder gone, must not read the checkout.
    found = AssetLocation::Find(From(installedExe));
    // The checkout is complete and is passed in the search, so only the program's place outside
    // buildDir can rule it out.
    EXPECT_FALSE(found.dir);
    EXPECT_NE(found.error.find(installed.string()), std::string::npos) << found.error;
    EXPECT_NE(found.error.find("--assets"), std::string::npos) << found.error;
    EXPECT_NE(found.error.find("GLIDE_MARBLE_ASSETS"), std::string::npos) << found.error;
}

TEST_F(AssetSearchTest, OptionThenVariableAndANamedFolderIsNeverSkipped) {
    // A complete installed folder is there for every case, so a case that finds nothing proves
    // that a bad named folder ends the search instead of falling through.
    MakeAssets(installed);
    struct Case {
        std::optional<fs::path> option, variable;
        std::optional<fs::path> found;
        const char* mentions;
    };
    // In the first row the option wins over an incomplete variable folder. In the third the option
    // is the incomplete one, and the good variable folder must not rescue it.
    const Case cases[] = {
        {tmp / "given", tmp / "half", tmp / "given", ""},
        {std::nullopt, tmp / "given", tmp / "given", ""},
        {tmp / "half", tmp / "given", std::nullopt, "no pictures/manifest.json"},
        {tmp / "none", std::nullopt, std::nullopt, "no such folder"},
        {std::nullopt, tmp / "half", std::nullopt, "GLIDE_MARBLE_ASSETS"},
    };
    for (const Case& c : cases) {
        AssetSearch s = From(installedExe);
        s.explicitDir = c.option;
        s.environmentDir = c.variable;
        const auto found = AssetLocation::Find(s);
        EXPECT_EQ(found.dir, c.found) << found.error;
        if (!c.found) {
            EXPECT_NE(found.error.find(c.mentions), std::string::npos) << found.error;
        }
    }
}

TEST_F(AssetSearchTest, EachMissingPartIsNamed) {
    // An empty answer means the folder is complete.
    EXPECT_EQ(AssetLocation::MissingPart(checkout), "");
    for (const char* part : {"levels", "pictures/manifest.json", "sounds/manifest.json", "game_settings.json",
                             "Ad/settings.json"}) {
        MakeAssets(tmp / "copy");
        // remove_all takes a folder as well as a single file, so the same line serves levels and
        // the four files. Only one part is missing in each pass.
        fs::remove_all(tmp / "copy" / part);
        EXPECT_NE(AssetLocation::MissingPart(tmp / "copy").find(part), std::string::npos) << part;
        fs::remove_all(tmp / "copy");
    }
}

}  // namespace
