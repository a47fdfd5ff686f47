// The level reader's refusals: every fault of a record's text, the JSON reader's own included, and a
// path that holds no file, is a LevelFormatError that names the field or the reason, never another
// exception.
#include "support/ChildProcess.h"
#include "support/FileKinds.h"
#include "support/TempDir.h"

#include "rules/LevelJson.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

namespace {

TEST(LevelReader, NumbersNoFieldCanHoldAreRefusedWithTheirReason) {
    struct Case {
        const char* record;
        const char* reason;
    } cases[] = {
        // Past a double's range: the JSON reader's own error, not a crash of the caller.
        {R"({"size": 1E400})", "not valid JSON: number overflow parsing '1E400'"},
        {R"({"targetMove": -1E400})", "not valid JSON: number overflow parsing '-1E400'"},
        {R"({"size": 2, "hintPath": [[1e999, 0]]})", "not valid JSON: number overflow"},
        // Past the signed range: these used to wrap round to -1 and -4.
        {R"({"targetMove": 18446744073709551615})", "targetMove: 18446744073709551615 is out of range"},
        {R"({"size": 18446744073709551612})", "size: 18446744073709551612 is out of range"},
        {R"({"size": 2, "hintPath": [[0, 1e300]]})", "hintPath[0][1]: 1e+300 is not a whole number"},
    };
    for (const Case& c : cases) {
        try {
            (void)LevelJson::Parse(c.record);
            ADD_FAILURE() << c.record << " was read";
        } catch (const LevelFormatError& e) {
            EXPECT_NE(std::string_view(e.what()).find(c.reason), std::string_view::npos) << c.record << ": " << e.what();
        }
    }
}

TEST(LevelReader, AFileThatCannotBeReadIsNamedWithTheReason) {
    const std::filesystem::path file = std::filesystem::path(GM_PUZZLE_FIXTURES) / "overflow" / "Level_0.json";
    std::string error;
    EXPECT_FALSE(LevelJson::TryLoad(file, &error).has_value());
    EXPECT_EQ(error, file.string() + ": not valid JSON: number overflow parsing '1E400'");
}

// What stands in a record's place and is no file: refused with the file's name, at once (an ordinary
// open waits on a FIFO for ever), never a record read from an empty text.
TEST(LevelReader, SomethingThatIsNoFileIsRefusedAtOnce) {
    using testsupport::FileKind;
    TempDir dir;
    struct Case {
        FileKind kind;
        const char* says;
    } cases[] = {{FileKind::Directory, "is not a file"},
                 {FileKind::Fifo, "is not a file"},
                 {FileKind::LinkToDirectory, "is not a file"},
                 {FileKind::LinkLoop, "cannot be opened"},
                 {FileKind::DanglingLink, "cannot be opened"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testsupport::Name(c.kind));
        const auto file = dir / (std::string(testsupport::Name(c.kind)) + ".json");
        ASSERT_EQ(testsupport::MakeFileKind(c.kind, file), "");
        const int status = childprocess::ExitStatus([&] {
            alarm(10);
            std::string error;
            if (LevelJson::TryLoad(file, &error)) return 1;
            return error.rfind(file.string() + ": " + c.says, 0) == 0 ? 0 : 2;
        });
        EXPECT_EQ(status, 0) << "1 read, 2 not the reason, 101 an exception, 200 blocked";
    }
}

}  // namespace
