// The one door every reader of a file goes through: only a regular file is read, nothing blocks.
#include "support/ChildProcess.h"
#include "support/FileKinds.h"
#include "support/TempDir.h"

#include "engine/platform/RegularFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <fstream>

using engine::FileProblem;
using testsupport::FileKind;

namespace {

struct KindCase {
    FileKind kind;
    FileProblem::Kind problem;
    const char* reason;  // the start of the reason
};

class RegularFileKinds : public testing::TestWithParam<KindCase> {};

// 0 when every read is refused as the case says; else the number of the first check that failed.
int CheckRefused(const KindCase& c, const std::filesystem::path& file) {
    FileProblem problem;
    if (engine::ReadRegularFile(file, 1 << 20, problem)) return 1;
    if (problem.kind != c.problem) return 2;
    if (problem.reason.rfind(c.reason, 0) != 0) return 3;
    FileProblem head;
    if (engine::ReadRegularFileStart(file, 24, head) || head.kind != c.problem) return 4;
    FileProblem bytes;
    if (engine::ReadRegularFileBytes(file, 1 << 20, bytes) || bytes.kind != c.problem) return 5;
    // Opening is where it is refused; a file that opens but cannot be read passes this test.
    FileProblem opened;
    if (c.kind != FileKind::ReadError && (engine::IsReadableRegularFile(file, opened) || opened.kind != c.problem))
        return 6;
    return 0;
}

TEST_P(RegularFileKinds, AreRefusedAtOnceWithTheirReason) {
    const KindCase& c = GetParam();
    TempDir dir;
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all | std::filesystem::perms::others_exec);
    const auto file = dir / "record.json";
    if (const std::string skip = testsupport::MakeFileKind(c.kind, file); !skip.empty()) GTEST_SKIP() << skip;
    // In a child, which a read waiting on the FIFO would not hold past its alarm (exit status 200).
    const auto start = std::chrono::steady_clock::now();
    const int status = childprocess::ExitStatus(
        [&] {
            alarm(10);
            return CheckRefused(c, file);
        },
        testsupport::NeedsUnprivilegedReader(c.kind));
    EXPECT_EQ(status, 0) << "1 read, 2 the wrong kind, 3 the wrong reason, 4-6 another read not refused alike, 101 an exception, 200 blocked";
    // A FIFO with no writer is refused, not waited on.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RegularFileKinds,
    testing::Values(KindCase{FileKind::Directory, FileProblem::Kind::NotAFile, "is a directory"},
                    KindCase{FileKind::Fifo, FileProblem::Kind::NotAFile, "is a FIFO"},
                    KindCase{FileKind::LinkToDirectory, FileProblem::Kind::NotAFile, "is a directory"},
                    KindCase{FileKind::DanglingLink, FileProblem::Kind::Missing, "does not exist"},
                    KindCase{FileKind::LinkLoop, FileProblem::Kind::Unreadable, "cannot be opened"},
                    KindCase{FileKind::Unreadable, FileProblem::Kind::Unreadable, "cannot be opened"},
                    KindCase{FileKind::ReadError, FileProblem::Kind::Unreadable, "cannot be read"}),
    [](const testing::TestParamInfo<KindCase>& info) { return testsupport::Name(info.param.kind); });

TEST(RegularFile, ReadsAFileWholeOrItsStartAndThroughALink) {
    TempDir dir;
    const auto file = dir / "record.json";
    std::ofstream(file, std::ios::binary) << std::string(40000, 'x') << "end";
    std::filesystem::create_symlink(file, dir / "link.json");
    for (const auto& path : {file, dir / "link.json"}) {
        FileProblem problem;
        const auto text = engine::ReadRegularFile(path, 1 << 20, problem);
        ASSERT_TRUE(text) << problem.reason;
        EXPECT_EQ(text->size(), 40003u);
        EXPECT_TRUE(text->ends_with("end"));
        EXPECT_EQ(engine::ReadRegularFileBytes(path, 1 << 20, problem)->size(), 40003u);
        EXPECT_EQ(engine::ReadRegularFileStart(path, 24, problem), std::string(24, 'x'));
    }
    FileProblem problem;
    std::ofstream(dir / "empty.json");
    EXPECT_EQ(engine::ReadRegularFile(dir / "empty.json", 10, problem), std::string());
    EXPECT_EQ(engine::ReadRegularFileStart(dir / "empty.json", 24, problem), std::string());
}

TEST(RegularFile, AFileLargerThanItsReaderTakesIsRefusedUnread) {
    TempDir dir;
    const auto file = dir / "big.json";
    std::ofstream(file, std::ios::binary) << std::string(1001, 'x');
    FileProblem problem;
    EXPECT_FALSE(engine::ReadRegularFile(file, 1000, problem));
    EXPECT_EQ(problem.kind, FileProblem::Kind::TooLarge);
    EXPECT_EQ(problem.reason, "is 1001 bytes, more than 1000");
    EXPECT_EQ(engine::ReadRegularFile(file, 1001, problem)->size(), 1001u);
}

}  // namespace
