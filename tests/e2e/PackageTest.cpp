// The unpacked release package (dpkg-deb -x into a root): its game runs from any folder with a fresh data
// folder and draws, both programs tell their version, and a game cut off from its assets says so.
// Run by scripts/check-package.sh with --root <unpacked root>; not part of ctest, which has no package.
#include "GameProcess.h"
#include "PictureCheck.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using e2e::RunProcess;
using e2e::TempDir;

fs::path g_root;

std::string Bin(const char* name) { return (g_root / "usr" / "bin" / name).string(); }

// Runs a program in another working folder, so nothing can be found relative to the checkout.
e2e::ProcessResult RunIn(const std::string& dir, const std::vector<std::string>& argv) {
    std::vector<std::string> all{"sh", "-c", "cd \"$0\" && exec \"$@\"", dir};
    all.insert(all.end(), argv.begin(), argv.end());
    return RunProcess(all, 120);
}

TEST(Package, TheUnpackedGameDrawsFromAnyFolderWithAFreshDataFolder) {
    TempDir work;
    fs::create_directories(work.File("elsewhere"));
    const std::string png = work.File("shot.png");
    const auto r = RunIn(work.File("elsewhere"), {Bin("glide-marble"), "--headless", "--frames", "30", "--data-dir",
                                                  work.File("fresh-data"), "--screenshot", png});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto s = e2e::Summarise(png);
    EXPECT_TRUE(s.Drawn()) << s.distinctColours << " colours, most common " << s.mostCommonShare;
    EXPECT_TRUE(fs::exists(work.File("fresh-data") + "/settings.db"));
}

TEST(Package, BothProgramsTellTheirVersion) {
    for (const char* program : {"glide-marble", "glide-levels"}) {
        const auto r = RunProcess({Bin(program), "--version"});
        EXPECT_EQ(r.exitCode, 0) << program;
        EXPECT_EQ(r.out, fmt::format("{} {}\n", program, GM_VERSION));
    }
}

TEST(Package, TheLevelToolVerifiesTheInstalledLevels) {
    TempDir work;
    const auto r = RunIn(work.path(), {Bin("glide-levels"), "verify"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("480 levels verified"), std::string::npos) << r.out;
}

TEST(Package, AGameCutOffFromItsAssetsSaysWhereItLookedAndExitsWithTwo) {
    TempDir work;
    const std::string lone = work.File("glide-marble");
    fs::copy_file(Bin("glide-marble"), lone);
    fs::permissions(lone, fs::perms::owner_all);
    const auto r = RunProcess({lone, "--headless", "--frames", "1", "--data-dir", work.File("data")});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(e2e::Lines(r.err).size(), 1u) << r.err;
    EXPECT_NE(r.err.find("share/glide-marble/assets"), std::string::npos) << r.err;
    // Told where they are, it runs.
    const auto told = RunProcess({lone, "--headless", "--frames", "1", "--data-dir", work.File("data"), "--assets",
                                  (g_root / "usr/share/glide-marble/assets").string()});
    EXPECT_EQ(told.exitCode, 0) << told.err;
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--root") g_root = argv[i + 1];
    if (g_root.empty()) {
        std::fprintf(stderr, "usage: test_package --root <unpacked package root>\n");
        return 2;
    }
    return RUN_ALL_TESTS();
}
