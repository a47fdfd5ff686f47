// The real binary where a file it reads is something else: a directory, a FIFO (which an ordinary open
// would wait on for ever), links, a file it may not read. For the notification schedule, a level record
// of the player's, a picture and a font: at most one line about it, the game runs on, and the quit
// save still happens.
#include "GameProcess.h"
#include "QuitSave.h"

#include "support/FileKinds.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using e2e::Lines;
using e2e::ProcessResult;
using e2e::RunProcess;
using e2e::TempDir;
using testsupport::FileKind;

const std::string kGame = GLIDE_MARBLE_BINARY;

// A folder for one run; when the kind needs a reader that is not root, the game runs as "nobody" and
// the data folder is that user's.
class GameRun {
public:
    explicit GameRun(FileKind kind) : unprivileged_(testsupport::NeedsUnprivilegedReader(kind)) {
        fs::permissions(dir_.path(), fs::perms(0755));
        fs::create_directory(data());
        if (unprivileged_) {
            EXPECT_EQ(chown(data().c_str(), 65534, 65534), 0);
        }
    }
    std::string data() const { return dir_.File("data"); }
    std::string File(const std::string& name) const { return dir_.File(name); }

    // The game with these options (a short headless run on the data folder), within 20 s.
    ProcessResult Game(std::vector<std::string> args) const {
        std::vector<std::string> argv;
        if (unprivileged_) argv = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
        argv.push_back(kGame);
        for (const char* a : {"--headless", "--data-dir"}) argv.emplace_back(a);
        argv.push_back(data());
        argv.insert(argv.end(), args.begin(), args.end());
        return RunProcess(argv, 20);
    }

private:
    TempDir dir_;
    bool unprivileged_;
};

std::vector<std::string> LinesNaming(const std::string& text, const std::string& file) {
    std::vector<std::string> found;
    for (const auto& line : Lines(text))
        if (line.find(file) != std::string::npos) found.push_back(line);
    return found;
}

// Whether the run ended by itself with code 0, within its time, and saved at quit.
void ExpectRanAndSaved(const ProcessResult& r, const GameRun& run) {
    EXPECT_FALSE(r.timedOut) << "the game waited on it";
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(e2e::StoredLeaveTime(run.data())) << "no quit save";
}

class OddFile : public testing::TestWithParam<FileKind> {};

TEST_P(OddFile, InTheScheduleFilesPlaceIsOneLineAndTheQuitSaveHappens) {
    const FileKind kind = GetParam();
    GameRun run(kind);
    const std::string file = run.data() + "/scheduled_notifications.json";
    ASSERT_EQ(testsupport::MakeFileKind(kind, file), "");
    const auto typeBefore = fs::symlink_status(file).type();
    // A fresh folder: no settings yet, so the first save is the quit's.
    const auto r = run.Game({"--frames", "30"});
    ExpectRanAndSaved(r, run);
    EXPECT_EQ(LinesNaming(r.err, file).size(), kind == FileKind::DanglingLink ? 0u : 1u) << r.err;
    EXPECT_EQ(r.err.find("terminate"), std::string::npos) << r.err;
    if (testsupport::IsNotAFile(kind))
        EXPECT_EQ(fs::symlink_status(file).type(), typeBefore) << "it was replaced";
    else
        EXPECT_EQ(e2e::ScheduledNotifications(run.data()), 6) << "the next schedule did not replace it";
}

// ReadError's link leads out of the folder, which the loader refuses by a rule of its own.
constexpr const char* kLinkOut = "a link out of the folder, refused as such (see the loader's tests)";

TEST_P(OddFile, InAPlayersLevelRecordsPlaceGivesWayToTheShippedLevel) {
    const FileKind kind = GetParam();
    if (kind == FileKind::ReadError) GTEST_SKIP() << kLinkOut;
    GameRun run(kind);
    const std::string file = run.data() + "/levels/Classic/World_0/Level_0.json";
    ASSERT_EQ(testsupport::MakeFileKind(kind, file), "");
    if (kind == FileKind::Unreadable)
        for (fs::path d = fs::path(file).parent_path(); d != fs::path(run.data()); d = d.parent_path())
            fs::permissions(d, fs::perms(0755));
    const auto r = run.Game({"--autoplay", "1", "--mode", "Classic", "--frames", "900"});
    ExpectRanAndSaved(r, run);
    EXPECT_EQ(r.out.find("Classic/0/0 moves="), 0u) << r.out << r.err;
    EXPECT_EQ(LinesNaming(r.err, file).size(), kind == FileKind::DanglingLink ? 0u : 1u) << r.err;
    EXPECT_EQ(Lines(r.err).size(), kind == FileKind::DanglingLink ? 0u : 1u) << r.err;
}

TEST_P(OddFile, InAPicturesPlaceLeavesThePictureOutAndTheGameRunsOn) {
    const FileKind kind = GetParam();
    if (kind == FileKind::ReadError) GTEST_SKIP() << kLinkOut;
    GameRun run(kind);
    const std::string assets = run.File("assets");
    fs::copy(GM_ASSET_DIR, assets, fs::copy_options::recursive);
    const std::string file = assets + "/pictures/screens/home_bg.png";
    ASSERT_EQ(testsupport::MakeFileKind(kind, file), "");
    const auto r = run.Game({"--assets", assets, "--frames", "30"});
    ExpectRanAndSaved(r, run);
    // The loader's line, and the home screen's that its background is missing.
    const auto lines = Lines(r.err);
    EXPECT_LE(lines.size(), 2u) << r.err;
    for (const auto& line : lines) EXPECT_NE(line.find(file), std::string::npos) << line;
}

TEST_P(OddFile, GivenAsTheFontIsOneLineAndTheGameRunsOn) {
    const FileKind kind = GetParam();
    GameRun run(kind);
    const std::string file = run.File("font.ttf");
    ASSERT_EQ(testsupport::MakeFileKind(kind, file), "");
    const auto r = run.Game({"--font", file, "--frames", "10"});
    EXPECT_FALSE(r.timedOut) << "the game waited on it";
    const auto lines = Lines(r.err);
    ASSERT_EQ(lines.size(), 1u) << r.err;
    EXPECT_NE(lines[0].find(file), std::string::npos) << lines[0];
    // A directory or no file at all is refused by the command line, before anything starts.
    if (kind == FileKind::Directory || kind == FileKind::LinkToDirectory || kind == FileKind::DanglingLink ||
        kind == FileKind::LinkLoop) {
        EXPECT_EQ(r.exitCode, 2) << r.err;
        return;
    }
    ExpectRanAndSaved(r, run);
    // One that opens but holds no font is found out by the font library; the others are passed over
    // for a font found on the system.
    EXPECT_NE(lines[0].find(kind == FileKind::ReadError ? "texts are not drawn" : "looking for a CJK font instead"),
              std::string::npos)
        << lines[0];
}

INSTANTIATE_TEST_SUITE_P(Kinds, OddFile, testing::ValuesIn(testsupport::AllFileKinds()),
                         [](const testing::TestParamInfo<FileKind>& info) { return testsupport::Name(info.param); });

}  // namespace
