// The command line as options: values, defaults, and which command lines are refused.
#include "app/CommandLine.h"

#include "rules/LevelCode.h"
#include "services/ads/ChannelTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Feeds argument lists to the command line parser and checks the options, the exit code and the
// text it writes to its two streams. Parse gathers all of these in a Parsed, so a test can look at
// any of them after one call. An unset exit means the program should go on to run; a set one means
// it should stop with that code, 0 for help and version or kUsageError for a refused line.
// Accepted lines are checked by their options, refused ones by their message.
struct Parsed {
    std::optional<int> exit;
    app::AppOptions options;
    std::string out, err;
};

// Takes the arguments without the program name and puts that in front, as a real argv has it. The
// list is a copy because argv points into its strings: nothing may be added to or changed in args
// once the pointers are taken.
Parsed Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "glide-marble");
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    Parsed p;
    std::ostringstream out, err;
    p.exit = app::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), p.options, out, err);
    p.out = out.str();
    p.err = err.str();
    return p;
}

TEST(CommandLine, DefaultsStartTheWindowedGameAtSceneZero) {
    const auto p = Parse({});
    EXPECT_FALSE(p.exit);
    EXPECT_FALSE(p.options.headless);
    EXPECT_FALSE(p.options.frames);
    EXPECT_FALSE(p.options.seconds);
    EXPECT_EQ(p.options.scene, 0);
    EXPECT_FALSE(p.options.dataDir);
    EXPECT_EQ(p.options.width, 1080);
    EXPECT_EQ(p.options.height, 1920);
}

TEST(CommandLine, ReadsEveryOption) {
    const auto p = Parse({"--headless", "--frames", "12", "--scene", "4", "--data-dir", "/tmp/d", "--screenshot",
                          "s.png", "--size", "720x1280"});
    // A refused line leaves nothing worth comparing, so the test stops here and shows the parser's
    // own message.
    ASSERT_FALSE(p.exit) << p.err;
    EXPECT_TRUE(p.options.headless);
    EXPECT_EQ(p.options.frames, 12);
    EXPECT_EQ(p.options.scene, 4);
    EXPECT_EQ(p.options.dataDir, std::filesystem::path("/tmp/d"));
    EXPECT_EQ(p.options.screenshot, std::filesystem::path("s.png"));
    EXPECT_EQ(p.options.width, 720);
    EXPECT_EQ(p.options.height, 1280);
    // Parsed on its own line because --seconds together with --frames is refused, as the list of
    // refused cases below shows.
    EXPECT_DOUBLE_EQ(*Parse({"--seconds", "2.5"}).options.seconds, 2.5);
}

TEST(CommandLine, ReadsTheAdOptions) {
    // The class path must exist to be accepted, and the temporary directory is one that does on
    // any machine. A missing directory is among the refused cases below.
    const std::string classes = std::filesystem::temp_directory_path().string();
    const auto p = Parse({"--channel", "OPPO", "--ad-host", "jni", "--jni-classpath", classes, "--ad-log", "ads.txt",
                          "--ad-fail-share", "0.25"});
    ASSERT_FALSE(p.exit) << p.err;
    EXPECT_EQ(p.options.channel, "OPPO");
    EXPECT_EQ(p.options.adHost, "jni");
    EXPECT_EQ(p.options.jniClassPath, std::filesystem::path(classes));
    EXPECT_EQ(p.options.adLog, std::filesystem::path("ads.txt"));
    EXPECT_DOUBLE_EQ(*p.options.adFailShare, 0.25);
    EXPECT_EQ(Parse({}).options.adHost, "none");
    EXPECT_FALSE(Parse({}).options.jniClassPath);
}

TEST(CommandLine, TakesEveryChannelOfTheAdModuleAndListsItInTheHelp) {
    std::string listed;
    // The table drives both halves of the test: each row's name must parse, and the names joined
    // by commas in table order must be what the help prints. A new channel is therefore covered
    // without a change here.
    for (const TKBType::ChannelRow& row : TKBType::kChannels) {
        const std::string name(row.name);
        const auto p = Parse({"--channel", name});
        ASSERT_FALSE(p.exit) << name << ": " << p.err;
        EXPECT_EQ(p.options.channel, name);
        listed += (listed.empty() ? "" : ",") + name;
    }
    // The search is for the exact text, so the order of the names, the commas without spaces and
    // the closing brace all count. A name listed in the help but absent from the table would fail
    // it too.
    EXPECT_NE(Parse({"--help"}).out.find("--channel TEXT:{" + listed + "}"), std::string::npos);
}

TEST(CommandLine, ReadsTheScriptedInputInFrameOrder) {
    const auto p = Parse({"--press", "30:Escape", "--tap", "45:Pause/Panel/Resume", "--probe", "60", "--press", "70:Q",
                          "--load", "80:2", "--banner", "75:show"});
    ASSERT_FALSE(p.exit) << p.err;
    // The steps come out sorted by frame, whatever the order of the options. The load at 80 is
    // typed before the banner at 75, yet the banner is step 4 and the load step 5.
    ASSERT_EQ(p.options.script.size(), 6u);
    using Kind = app::ScriptStep::Kind;
    EXPECT_EQ(p.options.script[0].kind, Kind::Press);
    EXPECT_EQ(p.options.script[0].frame, 30);
    EXPECT_EQ(p.options.script[0].key, engine::KeyCode::Escape);
    EXPECT_EQ(p.options.script[1].kind, Kind::Tap);
    EXPECT_EQ(p.options.script[1].target, "Pause/Panel/Resume");
    EXPECT_EQ(p.options.script[2].kind, Kind::Probe);
    EXPECT_EQ(p.options.script[2].frame, 60);
    EXPECT_EQ(p.options.script[3].key, engine::KeyCode::Q);
    EXPECT_EQ(p.options.script[4].kind, Kind::Banner);
    EXPECT_TRUE(p.options.script[4].show);
    EXPECT_EQ(p.options.script[5].kind, Kind::Load);
    EXPECT_EQ(p.options.script[5].scene, 2);
    // No scripted option gives an empty script rather than a default step.
    EXPECT_TRUE(Parse({}).options.script.empty());

    // Typed text goes as it is; a probe at the end of the run comes before every frame.
    const auto typed = Parse({"--type", "50:A4L K", "--probe", "end"});
    ASSERT_FALSE(typed.exit) << typed.err;
    ASSERT_EQ(typed.options.script.size(), 2u);
    EXPECT_EQ(typed.options.script[0].kind, Kind::Probe);
    // The probe is typed after the text but sorts ahead of frame 50, so kLastFrame has to compare
    // lower than a real frame number.
    EXPECT_EQ(typed.options.script[0].frame, app::ScriptStep::kLastFrame);
    EXPECT_EQ(typed.options.script[1].kind, Kind::Type);
    EXPECT_EQ(typed.options.script[1].frame, 50);
    EXPECT_EQ(typed.options.script[1].target, "A4L K");
    // Typing nothing is refused, and "end" is the one word shown to stand in for a probe's frame
    // number.
    EXPECT_EQ(Parse({"--type", "50:"}).exit, app::kUsageError);
    EXPECT_EQ(Parse({"--probe", "last"}).exit, app::kUsageError);
}

TEST(CommandLine, HelpStopsWithExitCodeZero) {
    const auto p = Parse({"--help"});
    EXPECT_EQ(p.exit, 0);
    EXPECT_NE(p.out.find("--screenshot"), std::string::npos);
}

// Each parameter is one whole command line without the program name, which Parse adds.
class CommandLineRefused : public testing::TestWithParam<std::vector<std::string>> {};

TEST(CommandLine, VersionAssetsAndKeyPlay) {
    const auto v = Parse({"--version"});
    EXPECT_EQ(v.exit, 0);
    // The comparison is with the whole output, so the version must be the only line printed, and
    // nothing may go to the error stream.
    EXPECT_EQ(v.out, std::string("glide-marble ") + GM_VERSION + "\n");
    EXPECT_TRUE(v.err.empty());
    EXPECT_EQ(Parse({"--language", "en"}).options.language, "en");
    // An absent --language stays unset instead of turning into a default, so the caller can tell
    // "not given" from a choice.
    EXPECT_EQ(Parse({}).options.language, std::nullopt);
    const auto p = Parse({"--assets", "/opt/gm/assets", "--keyplay", "3"});
    ASSERT_FALSE(p.exit) << p.err;
    EXPECT_EQ(p.options.assets, std::filesystem::path("/opt/gm/assets"));
    EXPECT_EQ(p.options.keyplay, 3);
}

TEST_P(CommandLineRefused, WithCode2AndOneLine) {
    const auto p = Parse(GetParam());
    EXPECT_EQ(p.exit, app::kUsageError);
    // Exactly one newline means one line of error text, without a usage listing after it.
    EXPECT_EQ(std::count(p.err.begin(), p.err.end(), '\n'), 1) << p.err;
    // rfind with position 0 can match only at the very start, so the result is 0 when the line
    // begins with the program name and npos otherwise.
    EXPECT_EQ(p.err.rfind("glide-marble: ", 0), 0u) << p.err;
}

// Some of these fail on a single value, others only through their combination: --frames with
// --seconds, --keyplay with --autoplay, or --jni-classpath without the jni ad host. Values are
// matched strictly, so "oppo" fails where "OPPO" passes, and "30:Esc" fails where "30:Escape"
// passes. An empty value is refused as well, rather than read as an option not given.
INSTANTIATE_TEST_SUITE_P(Cases, CommandLineRefused,
                         testing::Values(std::vector<std::string>{"--bogus"}, std::vector<std::string>{"extra"},
                                         std::vector<std::string>{"--frames"},
                                         std::vector<std::string>{"--frames", "-3"},
                                         std::vector<std::string>{"--seconds", "0"},
                                         std::vector<std::string>{"--frames", "2", "--seconds", "2"},
                                         std::vector<std::string>{"--scene", "x"},
                                         std::vector<std::string>{"--size", "0x100"},
                                         std::vector<std::string>{"--size", "100x"},
                                         std::vector<std::string>{"--size", "10x20x30"},
                                         std::vector<std::string>{"--font", "/no/such/file.ttf"},
                                         std::vector<std::string>{"--channel", "oppo"},
                                         std::vector<std::string>{"--channel", ""},
                                         std::vector<std::string>{"--ad-host", "android"},
                                         std::vector<std::string>{"--ad-host", "jni", "--jni-classpath", "/no/such/dir"},
                                         std::vector<std::string>{"--jni-classpath", "/tmp"},
                                         std::vector<std::string>{"--seconds", "nan"},
                                         std::vector<std::string>{"--seconds", "inf"},
                                         std::vector<std::string>{"--ad-fail-share", "nan"},
                                         std::vector<std::string>{"--ad-fail-share", "-nan"},
                                         std::vector<std::string>{"--keyplay", "0"},
                                         std::vector<std::string>{"--language", "fr"},
                                         std::vector<std::string>{"--language", "en_US"},
                                         std::vector<std::string>{"--keyplay", "2", "--autoplay", "2"},
                                         std::vector<std::string>{"--press", "Escape"},
                                         std::vector<std::string>{"--press", "0:Escape"},
                                         std::vector<std::string>{"--press", "30:Esc"},
                                         std::vector<std::string>{"--tap", "30:"},
                                         std::vector<std::string>{"--probe", "soon"},
                                         std::vector<std::string>{"--banner", "30:on"},
                                         std::vector<std::string>{"--load", "30:-1"},
                                         std::vector<std::string>{"--load", "30:two"},
                                         std::vector<std::string>{"--data-dir", ""},
                                         std::vector<std::string>{"--assets", ""},
                                         std::vector<std::string>{"--screenshot", ""},
                                         std::vector<std::string>{"--ad-log", ""},
                                         std::vector<std::string>{"--size", "0x0"}));

// Numbers outside what the option can mean are refused with the range in the line; the bounds pass.
// CLI11's own conversion took 9223372036854775808 as the largest int64 (a run that never ends) and
// "0x10" and "010" as hexadecimal and octal.
TEST(CommandLine, NumbersOutsideTheirRangeAreRefusedWithTheRange) {
    // Each case needs an option and its value, because the trace line reads args[0] and args[1].
    struct Case {
        std::vector<std::string> args;
        const char* says;  // empty: accepted
    };
    // Limits are tested in pairs, the last accepted value next to the first refused one:
    // 1892160000 frames pass and 1892160001 do not. The values beyond 64 bits must end in the same
    // range message and not be wrapped or clamped into an accepted number.
    const Case cases[] = {
        {{"--frames", "1892160000"}, ""},
        {{"--frames", "1892160001"}, "--frames: must be a whole number of frames from 1 to 1892160000"},
        {{"--frames", "9223372036854775808"}, "from 1 to 1892160000"},
        {{"--frames", "-9223372036854775809"}, "from 1 to 1892160000"},
        {{"--frames", "0x10"}, "not '0x10'"},
        {{"--frames", "1e3"}, "not '1e3'"},
        {{"--frames", " 5"}, "not ' 5'"},
        {{"--seconds", "31536000"}, ""},
        {{"--seconds", "0.001"}, ""},
        {{"--seconds", "31536000.5"}, "--seconds: must be a number of seconds above 0 and at most 31536000"},
        {{"--seconds", "1e300"}, "at most 31536000"},
        {{"--seconds", "-0"}, "above 0"},
        {{"--scene", "2147483647"}, ""},
        {{"--scene", "2147483648"}, "--scene: must be a scene index from 0"},
        {{"--scene", "-1"}, "--scene: must be a scene index from 0"},
        {{"--autoplay", "2147483648"}, "--autoplay: must be a whole number of levels from 1"},
        {{"--keyplay", "-2"}, "--keyplay: must be a whole number of levels from 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        const auto p = Parse(c.args);
        // For accepted cases only the absence of an exit code is checked here; the values of some
        // of them are compared after the loop.
        if (*c.says == '\0') {
            EXPECT_FALSE(p.exit) << p.err;
            continue;
        }
        EXPECT_EQ(p.exit, app::kUsageError);
        // A substring is enough, so a case may name just the part that matters to it, such as the
        // range or the quoted input.
        EXPECT_NE(p.err.find(c.says), std::string::npos) << p.err;
    }
    // Leading zeros are plain decimal: 10, where an octal reading would give 8.
    EXPECT_EQ(Parse({"--frames", "010"}).options.frames, 10);
    EXPECT_EQ(Parse({"--frames", "1892160000"}).options.frames, 1892160000);
    EXPECT_EQ(Parse({"--scene", "2147483647"}).options.scene, 2147483647);
}

}  // namespace

namespace {

// A 3 x 3 level one move from solved, as the command line takes it in a code.
std::string OneMoveCode() {
    // The nine cells are numbered along the rows, so 0, 1 and 2 form one row with the start at 0
    // and the goal at 2. The left-right tile at 4 is next to the gap at 1; sliding it there joins
    // start and goal. The other cells keep their default value.
    Level level;
    level.size = 3;
    level.targetMove = 1;
    level.maps.resize(9);
    level.maps[0] = {TileDefs::Type::Start, {TileDefs::Path::Right}, false};
    level.maps[2] = {TileDefs::Type::Goal, {TileDefs::Path::Left}, false};
    level.maps[4] = {TileDefs::Type::Normal, {TileDefs::Path::Left, TileDefs::Path::Right}, false};
    return LevelCode::Encode(level);
}

TEST(CommandLine, TakesALevelCodeAsTypedAndRefusesABadOneWithItsReason) {
    const std::string code = OneMoveCode();
    std::string typed = code;
    // The character goes through unsigned char because tolower is undefined for negative values,
    // which a plain char can hold.
    std::transform(typed.begin(), typed.end(), typed.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const auto good = Parse({"--code", typed});
    ASSERT_FALSE(good.exit) << good.err;
    // The option holds the code in the encoder's own spelling, not as typed, so later users need
    // not deal with lower case.
    EXPECT_EQ(good.options.code, code);

    // One character less must be reported as exactly one missing, with the option named, so the
    // player knows what to correct.
    const auto cut = Parse({"--code", code.substr(0, code.size() - 1)});
    EXPECT_EQ(cut.exit, app::kUsageError);
    EXPECT_NE(cut.err.find("--code"), std::string::npos) << cut.err;
    EXPECT_NE(cut.err.find("cut short: 1 character is missing"), std::string::npos) << cut.err;

    // A code stands for one level, so --autoplay goes with it only for a count of 1. --keyplay is
    // refused beside a code even with 1.
    EXPECT_FALSE(Parse({"--code", code, "--autoplay", "1"}).exit);
    const auto two = Parse({"--code", code, "--autoplay", "2"});
    EXPECT_EQ(two.exit, app::kUsageError);
    EXPECT_NE(two.err.find("N must be 1"), std::string::npos) << two.err;
    EXPECT_EQ(Parse({"--code", code, "--keyplay", "1"}).exit, app::kUsageError);
}

}  // namespace
