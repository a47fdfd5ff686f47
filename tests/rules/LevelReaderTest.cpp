// The level reader's refusals: every fault of a record's text, the JSON reader's own included, and a
// path that holds no file, is a LevelFormatError that names the field or the reason, never another
// exception; a record that gives no board the ball can run on is refused, and an oversized one before
// its bulk is built.
#include "support/ChildProcess.h"
#include "support/FileKinds.h"
#include "support/TempDir.h"

#include "rules/LevelJson.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace {

// A 2x2 board, start and goal on the bottom row and a straight above; `hint` and `maps` replace the
// record's own fields when given (as JSON text).
std::string Record(std::string_view hint = "[[0, 0], [1, 0]]", std::string_view maps = {}) {
    const std::string cells = maps.empty() ? R"([{"type": "Start", "paths": ["Right"]}, {"type": "Goal", "paths": ["Left"]},
                                                 {"type": "Normal", "paths": ["Up", "Down"]}, {"type": "None"}])"
                                           : std::string(maps);
    return fmt::format(R"({{"mode": "Classic", "size": 2, "targetMove": 1, "maps": {}, "hintPath": {}}})", cells, hint);
}

// `count` copies of `item`, as a JSON array.
std::string Repeated(std::string_view item, std::size_t count) {
    std::string out = "[";
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) out += ',';
        out += item;
    }
    return out + "]";
}

// The record is refused and the reason names `reason`.
void ExpectRefused(const std::string& record, std::string_view reason, std::string_view what) {
    try {
        (void)LevelJson::Parse(record);
        ADD_FAILURE() << what << " was read";
    } catch (const LevelFormatError& e) {
        EXPECT_NE(std::string_view(e.what()).find(reason), std::string_view::npos) << what << ": " << e.what();
    }
}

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
    };
    for (const Case& c : cases) ExpectRefused(c.record, c.reason, c.record);
    ExpectRefused(Record("[[0, 1e300]]"), "hintPath[0][1]: 1e+300 is not a whole number", "a coordinate of 1e300");
}

TEST(LevelReader, ARecordWithoutABoardTheBallCanRunOnIsRefused) {
    const std::string goalAsNormal = R"([{"type": "Start", "paths": ["Right"]}, {"type": "Normal", "paths": ["Left", "Right"]},
                                         {"type": "Normal", "paths": ["Up", "Down"]}, {"type": "None"}])";
    const std::string twoStarts = R"([{"type": "Start", "paths": ["Right"]}, {"type": "Goal", "paths": ["Left"]},
                                      {"type": "Start", "paths": ["Up"]}, {"type": "None"}])";
    const std::string twoGoals = R"([{"type": "Start", "paths": ["Right"]}, {"type": "Goal", "paths": ["Left"]},
                                     {"type": "Goal", "paths": ["Up"]}, {"type": "None"}])";
    const std::string pathlessStart = R"([{"type": "Start"}, {"type": "Goal", "paths": ["Left"]},
                                          {"type": "None"}, {"type": "None"}])";
    const std::string pathlessGoal = R"([{"type": "Start", "paths": ["Right"]}, {"type": "Goal", "paths": []},
                                         {"type": "None"}, {"type": "None"}])";
    const std::string sideTwice = R"([{"type": "Start", "paths": ["Right"]}, {"type": "Goal", "paths": ["Left"]},
                                      {"type": "Normal", "paths": ["Up", "Up"]}, {"type": "None"}])";
    const std::string fiveSides = R"([{"type": "Start", "paths": ["Right"]}, {"type": "Goal", "paths": ["Left"]},
                                      {"type": "Normal", "paths": ["Up", "Down", "Left", "Right", "Up"]}, {"type": "None"}])";
    const std::string threeCells = R"([{"type": "Start", "paths": ["Right"]}, {"type": "Goal", "paths": ["Left"]}, {"type": "None"}])";
    const std::string fiveCells = R"([{"type": "Start", "paths": ["Right"]}, {"type": "Goal", "paths": ["Left"]},
                                      {"type": "None"}, {"type": "None"}, {"type": "None"}])";
    const struct {
        const char* what;
        std::string record;
        const char* reason;
    } cases[] = {
        {"an empty record", "{}", "maps: 0 cells described, a 4x4 board has 16"},
        {"no cells", Record("[]", "[]"), "maps: 0 cells described, a 2x2 board has 4"},
        {"a board of no cells", R"({"size": 0})", "size: 0 is out of range 1..16"},
        {"a board larger than any screen", R"({"size": 17})", "size: 17 is out of range 1..16"},
        {"no goal", Record("[]", goalAsNormal), "maps: 0 goal tiles, a level has exactly one"},
        {"two starts", Record("[]", twoStarts), "maps: 2 start tiles, a level has exactly one"},
        {"two goals", Record("[]", twoGoals), "maps: 2 goal tiles, a level has exactly one"},
        {"a start with no way out", Record("[]", pathlessStart), "maps[0].paths: the start tile has no path"},
        {"a goal with no way in", Record("[]", pathlessGoal), "maps[1].paths: the goal tile has no path"},
        {"a side listed twice", Record("[]", sideTwice), "maps[2].paths[1]: \"Up\" is listed twice"},
        {"more sides than a cell has", Record("[]", fiveSides), "maps[2].paths: 5 entries; a cell has 4 sides"},
        {"fewer cells than the board", Record("[]", threeCells), "maps: 3 cells described, a 2x2 board has 4"},
        {"more cells than the board", Record("[]", fiveCells), "maps: 5 cells described, a 2x2 board has 4"},
    };
    for (const auto& c : cases) ExpectRefused(c.record, c.reason, c.what);
    // An empty cell's paths play no part, whatever they hold.
    const std::string emptyCellSideTwice = R"([{"type": "Start", "paths": ["Right"]}, {"type": "Goal", "paths": ["Left"]},
                                               {"type": "None", "paths": ["Up", "Up"]}, {"type": "None"}])";
    EXPECT_NO_THROW((void)LevelJson::Parse(Record("[]", emptyCellSideTwice)));
}

TEST(LevelReader, AHintPathIsBoundByTheBoardBeforeItIsBuilt) {
    // cells² points: as many as any route on the board could need, and still read.
    EXPECT_EQ(LevelJson::Parse(Record(Repeated("[0, 0]", 16))).hintPath.size(), 16u);
    ExpectRefused(Record(Repeated("[0, 0]", 17)), "hintPath: 17 points; a 2x2 board allows at most 16", "17 points");
    // Past the largest board's bound the text is refused while it is parsed, before the points are
    // built: this record once took seconds and gigabytes to load.
    ExpectRefused(Record(Repeated("[1, 1]", 1'500'000)), "hintPath: more than 65536 entries", "1.5 M points");
    // The same bounds hold for a field the reader does not know and for nesting.
    ExpectRefused(R"({"extra": )" + Repeated(Repeated("0", 60'000), 9) + "}", "record: more than 524288 values",
                  "half a million values");
    ExpectRefused(R"({"extra": [[[[[[[[[[0]]]]]]]]]]})", "extra: nested deeper than 8 levels", "deep nesting");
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
