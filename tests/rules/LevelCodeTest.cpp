// Level codes: every shipped level comes back equal, rare cells and hints survive the escapes, and
// each kind of bad code is refused with its reason.
#include "support/BoardText.h"

#include "rules/LevelCode.h"
#include "rules/LevelJson.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

namespace {

namespace fs = std::filesystem;
using Mode = Level::LevelMode;
using Refusal = LevelCode::Refusal;

// Solved by sliding the straight at (1, 0) up; the hint is the track.
Level SmallClassic() {
    // Text rows run from the top down while y counts from the bottom: the straight in the last row
    // is at (1, 0) and the hint crosses the middle row, y 1. In maps, cell (x, y) is at y * 3 + x,
    // so the start at (0, 1) is maps[3].
    return LevelFromText(Mode::Classic, 1, {".. .. ..", "S> .. G<", ".. N- .."}, {{0, 1}, {1, 1}, {2, 1}});
}

TEST(LevelCode, EveryShippedLevelComesBackEqualAndFourByFourCodesStayShort) {
    std::map<std::pair<std::string, int>, std::pair<std::size_t, std::size_t>> lengths;  // (mode, size) -> min, max
    std::set<std::string> codes;
    int levels = 0;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(GM_ASSET_DIR) / "levels")) {
        if (entry.path().extension() != ".json") continue;
        const Level level = LevelJson::Load(entry.path());
        const std::string code = LevelCode::Encode(level);
        const LevelCode::Decoded back = LevelCode::Decode(code);
        ASSERT_TRUE(back.level) << entry.path() << ": " << back.reason;
        EXPECT_EQ(*back.level, level) << entry.path();
        codes.insert(code);
        // try_emplace adds an entry only for the first level of a mode and size, with that code's
        // length as minimum and 0 as maximum; later levels widen the same pair through the
        // references.
        auto& [lo, hi] = lengths.try_emplace({std::string(Level::ModeName(level.mode)), level.size}, code.size(), 0).first->second;
        lo = std::min(lo, code.size());
        hi = std::max(hi, code.size());
        ++levels;
    }
    // Without the count, a folder that had lost levels would still pass the loop.
    EXPECT_EQ(levels, 480);
    EXPECT_EQ(codes.size(), 480u) << "two levels share a code";
    for (const auto& [key, range] : lengths) {
        std::cout << key.first << " " << key.second << "x" << key.second << ": " << range.first << ".." << range.second
                  << " characters\n";
        if (key.second == 4) {
            EXPECT_LE(range.second, 30u) << key.first;
        }
    }
}

// Cells and hints outside the common symbols go through the escapes and still come back equal.
TEST(LevelCode, RareRecordsComeBackEqual) {
    using P = TileDefs::Path;
    using T = TileDefs::Type;
    std::vector<Level> records;
    Level a = SmallClassic();
    a.maps[1] = {T::Normal, {P::Right, P::Left}, false};  // sides in the other order
    a.maps[6] = {T::None, {P::Up}, true};                 // an empty cell that lists a side and a star
    a.maps[8] = {T::Fixed, {P::Up, P::Down}, true};       // a star in a Classic level
    a.targetMove = 70;
    records.push_back(a);
    Level b = SmallClassic();
    b.targetMove = 1'000'000'000;
    b.hintPath = {{2, 2}, {1, 2}, {0, 2}, {0, 1}};  // does not start at the start: kept as a list
    records.push_back(b);
    Level c = SmallClassic();
    c.hintPath = {{0, 1}, {1, 1}, {1, 2}, {1, 1}, {2, 1}};  // turns back
    records.push_back(c);
    Level d = SmallClassic();
    d.maps[3] = {T::Start, {P::Right, P::Up}, false};  // a start with a second side
    d.hintPath.clear();
    records.push_back(d);
    Level e;
    // The largest board, with a bottom row that is already a complete track of 16 cells: start at
    // x 0, straights at 1 to 14 with stars at 5 and 10, goal at 15.
    e.size = LevelCode::kMaxSize;
    e.mode = Mode::Star;
    e.maps.resize(static_cast<std::size_t>(e.size * e.size));
    e.maps[0] = {T::Start, {P::Right}, false};
    for (int x = 1; x < e.size - 1; ++x) e.maps[static_cast<std::size_t>(x)] = {T::Normal, {P::Left, P::Right}, x % 5 == 0};
    e.maps[static_cast<std::size_t>(e.size - 1)] = {T::Goal, {P::Left}, false};
    for (int x = 0; x < e.size; ++x) e.hintPath.push_back({x, 0});
    records.push_back(e);
    for (const Level& level : records) {
        const std::string code = LevelCode::Encode(level);
        // The false leaves out the solving check, which could not accept the last record, whose
        // track is already complete; only the encoding is tested here.
        const LevelCode::Decoded back = LevelCode::Decode(code, false);
        ASSERT_TRUE(back.level) << code << ": " << back.reason;
        EXPECT_EQ(*back.level, level) << code;
    }
}

TEST(LevelCode, CopiedCodesWithLowerCaseSpacesAndHyphensAreTheSameCode) {
    const std::string code = LevelCode::Encode(SmallClassic());
    std::string typed;
    // Breaks the code into fours, with a hyphen after index 3, a space after index 7 and so on in
    // turn: abcd-efgh ijkl-mnop.
    for (std::size_t i = 0; i < code.size(); ++i) {
        typed += static_cast<char>(std::tolower(static_cast<unsigned char>(code[i])));
        if (i % 4 == 3) typed += i % 8 == 7 ? " " : "-";
    }
    const auto back = LevelCode::Decode(" " + typed + "\n");
    ASSERT_TRUE(back.level) << back.reason;
    EXPECT_EQ(*back.level, SmallClassic());
    // Normalise must restore the exact text, upper case and without separators, so that copies of
    // one code compare equal.
    EXPECT_EQ(LevelCode::Normalise(typed), code);
}

TEST(LevelCode, RecordsNoCodeHoldsAreRefusedByTheEncoder) {
    // The cell counts of tiny and huge fit their sizes, 1 and 289, so the count is not what
    // refuses them; shortMaps has 8 cells for a 3x3 board, and offBoard starts its hint outside
    // it.
    Level tiny = SmallClassic();
    tiny.size = 1;
    tiny.maps.resize(1);
    Level huge;
    huge.size = LevelCode::kMaxSize + 1;
    huge.maps.resize(static_cast<std::size_t>(huge.size * huge.size));
    Level shortMaps = SmallClassic();
    shortMaps.maps.pop_back();
    Level offBoard = SmallClassic();
    offBoard.hintPath = {{5, 5}, {0, 0}};
    for (const Level& level : {tiny, huge, shortMaps, offBoard}) EXPECT_THROW(LevelCode::Encode(level), LevelCode::EncodeError);
}

// Works on its own copy, so one good code serves many cases. The index counts from 0 and must lie
// inside the code, as operator[] does not check it; the decoder's reasons count from 1, so index 4
// is reported as place 5.
std::string Replace(std::string code, std::size_t at, char c) {
    code[at] = c;
    return code;
}

TEST(LevelCode, BadCodesAreRefusedWithTheirReason) {
    const std::string good = LevelCode::Encode(SmallClassic());
    // The altered codes below prove something only if the code they start from is accepted.
    ASSERT_TRUE(LevelCode::Decode(good).level);
    // A board whose start and goal face away from each other: no arrangement joins them.
    const std::string unsolvable =
        LevelCode::Encode(LevelFromText(Mode::Classic, 1, {".. .. ..", "S< .. G>", ".. N- .."}, {}));
    // Cell (0, 0) was empty; the encoder takes the second start, and the decoder has to find it.
    Level twoStarts = SmallClassic();
    twoStarts.maps[0] = CellFromText("S>");
    Level solved = LevelFromText(Mode::Classic, 1, {".. .. ..", "S> N- G<", ".. .. .."}, {});
    // Picks a code character that surely differs, or the altered code could be the good one.
    const char other = good[5] == 'Q' ? 'R' : 'Q';
    // The rows also fix the order of the decoder's checks: a changed version or size, or a lost
    // character, would upset the check characters too, yet must get its own refusal and not
    // Altered. The size character stands for size minus 2, so 17 is kAlphabet[15], one past the
    // largest board. A lower-case i is reported as 'I', since case is folded first.
    struct Case {
        const char* what;
        std::string code;
        Refusal refusal;
        const char* reason;
    } cases[] = {
        {"empty", " - ", Refusal::Empty, "empty"},
        {"a zero", Replace(good, 4, '0'), Refusal::BadCharacter, "'0' at place 5 is not a code character"},
        {"a letter O", Replace(good, 4, 'O'), Refusal::BadCharacter, "'O' at place 5"},
        {"a one", Replace(good, 4, '1'), Refusal::BadCharacter, "'1' at place 5"},
        {"a letter I", Replace(good, 4, 'i'), Refusal::BadCharacter, "'I' at place 5"},
        {"not ASCII", good.substr(0, 4) + "\xc3\xa9" + good.substr(4), Refusal::BadCharacter, "a character at place 5"},
        {"another version", Replace(good, 0, 'B'), Refusal::OtherVersion, "version B; this game reads version A"},
        {"cut by one", good.substr(0, good.size() - 1), Refusal::Cut, "1 character is missing"},
        {"cut by five", good.substr(0, good.size() - 5), Refusal::Cut, "5 characters are missing"},
        {"cut to its header", good.substr(0, 4), Refusal::Cut, "shorter than any level code"},
        {"a character too many", good + "7", Refusal::TooLong, "1 character too many"},
        {"altered", Replace(good, 5, other), Refusal::Altered, "check characters do not match"},
        {"altered check", Replace(good, good.size() - 1, good.back() == '2' ? '3' : '2'), Refusal::Altered, "changed or mistyped"},
        {"a board of 17x17", Replace(good, 1, LevelCode::kAlphabet[17 - 2]), Refusal::TooLarge, "17x17 board; the largest board is 16x16"},
        {"a board of 33x33", Replace(good, 1, 'Z'), Refusal::TooLarge, "33x33"},
        {"longer than any code", "A" + std::string(LevelCode::kMaxLength, '2'), Refusal::TooLarge, "longer than 2048"},
        {"two starts", LevelCode::Encode(twoStarts), Refusal::NotALevel, "2 start tiles"},
        {"no solution", unsolvable, Refusal::NoSolution, "no sequence of moves completes the track"},
        {"already solved", LevelCode::Encode(solved), Refusal::AlreadySolved, "already complete"},
    };
    for (const Case& c : cases) {
        const LevelCode::Decoded d = LevelCode::Decode(c.code);
        EXPECT_FALSE(d.level) << c.what;
        EXPECT_EQ(LevelCode::RefusalName(d.refusal), LevelCode::RefusalName(c.refusal)) << c.what << ": " << d.reason;
        EXPECT_NE(d.reason.find(c.reason), std::string::npos) << c.what << ": " << d.reason;
    }
    // A check that runs out of budget says so rather than calling the board unsolvable.
    const auto d = LevelCode::Decode(unsolvable, true, 1);
    // The same board was refused as NoSolution above; with a budget of 1 the search ends before it
    // can prove that.
    EXPECT_EQ(d.refusal, Refusal::Unproven) << d.reason;
}

TEST(LevelCode, NoSingleChangedCharacterPassesForAnotherLevel) {
    Level level = LevelFromText(Mode::Star, 0, {".. .. .. ..", ".. .. .. ..", "S> N-* .. G<", ".. N-* N-* F"}, {{0, 1}, {1, 1}, {2, 1}, {3, 1}});
    const std::string good = LevelCode::Encode(level);
    // Covers every place, the header and the check characters included, with every other character
    // of the alphabet.
    for (std::size_t i = 0; i < good.size(); ++i)
        for (const char c : LevelCode::kAlphabet) {
            if (c == good[i]) continue;
            // With the solving check off, the refusal has to come from the code itself; a changed
            // board that happened to be unsolvable would otherwise hide a missed change.
            const auto d = LevelCode::Decode(Replace(good, i, c), false);
            EXPECT_FALSE(d.level) << "place " << i + 1 << " as " << c;
        }
}

}  // namespace
