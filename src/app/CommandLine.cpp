// The options of glide-marble and their checks.
#include "app/CommandLine.h"

#include "rules/LevelCode.h"
#include "rules/Modes.h"
#include "services/ads/ChannelTable.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#ifndef GM_VERSION
// Stands in when the build defines no GM_VERSION, so --version then prints "glide-marble 0". A
// definition from the build has to be a string literal, because the macro is appended to a
// std::string.
#define GM_VERSION "0"
#endif

namespace app {
namespace {

// "WIDTHxHEIGHT" with both sides between 16 and 8192 pixels.
std::string ParseSize(const std::string& text, AppOptions& options) {
    // Splits at the first x of either case. For "1080x1920" that is index 4, which leaves "1080"
    // and "1920" to convert. A second x, as in "1080x1920x2", stays in the height text and fails
    // the length check below.
    const size_t x = text.find_first_of("xX");
    try {
        if (x == std::string::npos) throw std::invalid_argument(text);
        // std::stoi stops quietly at the first character it can't use, so these record how much it
        // consumed. "12ax50" gives 12 with usedW 2 while x is 3, and is refused.
        size_t usedW = 0, usedH = 0;
        const int w = std::stoi(text.substr(0, x), &usedW);
        const int h = std::stoi(text.substr(x + 1), &usedH);
        if (usedW != x || usedH != text.size() - x - 1) throw std::invalid_argument(text);
        if (w < 16 || h < 16 || w > 8192 || h > 8192) return "size must be between 16x16 and 8192x8192: " + text;
        // Written only after both sides have passed, so a refused size leaves the earlier width
        // and height in place. An empty string returned means success.
        options.width = w;
        options.height = h;
        return {};
    } catch (const std::exception&) {
        // Reached from the throws above and also from std::stoi itself, which throws on text
        // without digits and on numbers too large for an int.
        return "size must be WIDTHxHEIGHT, e.g. 1080x1920: " + text;
    }
}

// CLI11's range checks compare, and every comparison with NaN is false: "nan" and "inf" would pass
// them (a run of --seconds nan never stops).
const CLI::Validator kFinite(
    [](const std::string& text) -> std::string {
        double value = 0;
        // The conversion has to succeed before value means anything, so it is tested first.
        if (!CLI::detail::lexical_cast(text, value) || !std::isfinite(value)) return "not a finite number: " + text;
        return {};
    },
    "FINITE");

// The longest run a limit may ask for: a year of game clock. Beyond it a limit means "never stop".
constexpr double kMaxRunSeconds = 365.0 * 24 * 3600;
// 31,536,000 seconds at 60 frames each, which makes 1,892,160,000 frames.
constexpr int64_t kMaxRunFrames = static_cast<int64_t>(kMaxRunSeconds) * 60;

// A whole number in decimal from `low` to `high`. CLI11's own conversion gives the type's largest value
// for a number past its range (9223372036854775808 became a run that never ends) and reads "0x10" and
// "010" as hexadecimal and octal.
std::optional<int64_t> WholeNumber(const std::string& text, int64_t low, int64_t high) {
    // std::from_chars reads plain decimal with no leading spaces or plus sign, whatever the
    // locale. "010" gives 10.
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end test refuses trailing text: "0x10" stops at the x after reading 0. A number too
    // large for int64_t is reported through ec. Both bounds are allowed values.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    // The value is in range here, so callers may narrow it to a smaller type as long as their
    // bounds fit that type.
    return value;
}

// Adds an option whose text goes through WholeNumber instead of CLI11's conversion. T is named by
// the caller and Target is deduced, so the same code fills a plain int such as scene and an
// optional such as frames. The bounds must fit T, since the result is cast to it without another
// check. The returned option lets callers add excludes or needs.
template <class T, class Target>
CLI::Option* AddWholeNumber(CLI::App& cli, const std::string& name, Target& target, int64_t low, int64_t high,
                            const std::string& what, const std::string& description) {
    return cli
        .add_option_function<std::string>(
            name,
            [&target, name, low, high, what](const std::string& text) {
                // Runs during cli.parse, after this function has returned. That is why the texts
                // and bounds are captured by copy, while target is a reference that must still be
                // alive then.
                const auto value = WholeNumber(text, low, high);
                // A ValidationError is a CLI11 ParseError, so ParseCommandLine turns it into the
                // one-line message and kUsageError.
                if (!value) throw CLI::ValidationError(name, "must be " + what + ", not '" + text + "'");
                target = static_cast<T>(*value);
            },
            description)
        ->type_name("N");
}

const CLI::Validator kRunSeconds(
    [](const std::string& text) -> std::string {
        double value = 0;
        // Zero and negative values are refused, while exactly 31536000 is accepted. A run limited
        // to zero seconds would have nothing to do.
        if (!CLI::detail::lexical_cast(text, value) || !std::isfinite(value) || !(value > 0) || value > kMaxRunSeconds)
            return "must be a number of seconds above 0 and at most " + std::to_string(static_cast<int64_t>(kMaxRunSeconds)) +
                   " (a year), not '" + text + "'";
        return {};
    },
    "S");

// An empty folder or file name is never meant: --data-dir '' would otherwise mean the player's own
// folder, --assets '' the installed assets.
const CLI::Validator kNotEmpty(
    [](const std::string& text) -> std::string { return text.empty() ? "must not be empty" : std::string(); }, "");

// Only declares the options. The values are written into o later, when cli.parse runs, so o must
// outlive the parse. Options that were not given leave the defaults of AppOptions untouched.
void AddOptions(CLI::App& cli, AppOptions& o) {
    cli.add_flag("--headless", o.headless, "No window: fixed 60 Hz steps as fast as possible, offscreen drawing");
    const std::string maxFrames = std::to_string(kMaxRunFrames);
    // Kept as a pointer so that --seconds can be declared as its opposite below: a run takes one
    // of the two limits, not both.
    auto* frames = AddWholeNumber<int64_t>(cli, "--frames", o.frames, 1, kMaxRunFrames,
                                           "a whole number of frames from 1 to " + maxFrames + " (a year at 60 a second)",
                                           "Stop after N frames");
    auto* seconds = cli.add_option("--seconds", o.seconds, "Stop after S seconds of game clock")->check(kRunSeconds);
    frames->excludes(seconds);
    // Only the number's form is checked here. Whether a scene with that index exists is known once
    // the scenes are registered, and GameApp::Start tests it then.
    AddWholeNumber<int>(cli, "--scene", o.scene, 0, std::numeric_limits<int>::max(), "a scene index from 0",
                        "Start at scene index N");
    cli.add_option("--data-dir", o.dataDir, "Where settings.db lives")->check(kNotEmpty);
    cli.add_option("--screenshot", o.screenshot, "Write the last frame as PNG to FILE.png")->check(kNotEmpty);
    cli.add_option("--font", o.font, "Font file for texts (default: a CJK font found through fontconfig)")
        ->check(CLI::ExistingFile);
    cli.add_option_function<std::string>(
           "--size", [&o](const std::string& s) {
               if (auto error = ParseSize(s, o); !error.empty()) throw CLI::ValidationError("--size", error);
           },
           "Headless output size WIDTHxHEIGHT (default 1080x1920)")
        ->type_name("WxH");
    // The help text and the check both use this list, so a row added to the channel table shows up
    // in both.
    std::vector<std::string> channels;
    for (const TKBType::ChannelRow& row : TKBType::kChannels) channels.emplace_back(row.name);
    cli.add_option("--channel", o.channel, fmt::format("Ad channel ({})", fmt::join(channels, ", ")))
        ->check(CLI::IsMember(channels));
    // Kept so that --jni-classpath can require it. That rule asks for --ad-host to be given,
    // whatever its value.
    auto* adHost = cli.add_option("--ad-host", o.adHost,
                                  "Ad host: none (default), simulated, jni (the Java test host) or js (in a browser: "
                                  "the page's window.GlideMarbleHost)")
                       ->check(CLI::IsMember({"none", "simulated", "jni", "js"}));
    cli.add_option("--ad-log", o.adLog, "Write one line per ad host call and report to FILE")->check(kNotEmpty);
    cli.add_option("--ad-fail-share", o.adFailShare, "Share of simulated ad shows that fail, 0 to 1")->check(kFinite)->check(CLI::Range(0.0, 1.0));
    cli.add_option("--jni-classpath", o.jniClassPath,
                   "With --ad-host jni: the folder of the Java host's classes (default: the build's test host)")
        ->check(CLI::ExistingDirectory)
        ->needs(adHost);
    // Shared by --autoplay and --keyplay, which accept the same range.
    const std::string levelCount = "a whole number of levels from 1 to " + std::to_string(std::numeric_limits<int>::max());
    auto* autoplay = AddWholeNumber<int>(cli, "--autoplay", o.autoplay, 1, std::numeric_limits<int>::max(), levelCount,
                                         "Play N levels from the stored continue position with the solver's moves");
    // Builds the callback for one kind of script option. The inner lambda copies kind and name
    // because it outlives this call, and refers to o because the steps are collected there. CLI11
    // passes in all values of a repeated option together. Each one becomes a step appended to
    // o.script, and the first bad one ends the parse with the reason from ParseScriptStep.
    auto step = [&o](ScriptStep::Kind kind, const char* name) {
        return [&o, kind, name](const std::vector<std::string>& texts) {
            for (const std::string& t : texts) {
                std::string error;
                auto s = ParseScriptStep(kind, t, &error);
                if (!s) throw CLI::ValidationError(name, error);
                o.script.push_back(std::move(*s));
            }
        };
    };
    // Steps are appended option by option, so o.script is not in frame order until
    // ParseCommandLine has sorted it.
    cli.add_option_function<std::vector<std::string>>("--press", step(ScriptStep::Kind::Press, "--press"),
                                                      "Press a key at a frame, e.g. 30:Escape (repeatable)")
        ->type_name("FRAME:KEY");
    cli.add_option_function<std::vector<std::string>>("--tap", step(ScriptStep::Kind::Tap, "--tap"),
                                                      "Tap the centre of a named object at a frame, e.g. 45:Pause or "
                                                      "90:Pause/Panel/Resume (repeatable)")
        ->type_name("FRAME:PATH");
    cli.add_option_function<std::vector<std::string>>("--probe", step(ScriptStep::Kind::Probe, "--probe"),
                                                      "Print the scene, the top dialog, the time scale and the controls on top at a "
                                                      "frame, or at the end of the run (end)")
        ->type_name("FRAME|end");
    cli.add_option_function<std::vector<std::string>>("--type", step(ScriptStep::Kind::Type, "--type"),
                                                      "Type text into the focused input field at a frame, e.g. 50:X7K2 (repeatable)")
        ->type_name("FRAME:TEXT");
    cli.add_option_function<std::vector<std::string>>("--banner", step(ScriptStep::Kind::Banner, "--banner"),
                                                      "Show or hide the banner at a frame, e.g. 20:show (repeatable)")
        ->type_name("FRAME:show|hide");
    cli.add_option_function<std::vector<std::string>>("--load", step(ScriptStep::Kind::Load, "--load"),
                                                      "Load a scene at a frame, e.g. 90:2 (repeatable)")
        ->type_name("FRAME:SCENE");
    // As with the channels, the names come from the table, so help and check follow it.
    std::vector<std::string> modeNames;
    for (const Modes::Mode& row : Modes::kModes) modeNames.emplace_back(row.name);
    cli.add_option("--mode", o.mode, fmt::format("With --autoplay: the mode to play ({})", fmt::join(modeNames, " or ")))
        ->check(CLI::IsMember(modeNames))
        ->needs(autoplay);
    cli.add_option("--assets", o.assets, "The folder of the shipped assets (else $GLIDE_MARBLE_ASSETS, the installed one)")
        ->check(kNotEmpty);
    // The two ways of playing levels rule each other out, and --mode goes with --autoplay only.
    AddWholeNumber<int>(cli, "--keyplay", o.keyplay, 1, std::numeric_limits<int>::max(), levelCount,
                        "Like --autoplay, but every move and button press typed on the keyboard")
        ->excludes(autoplay);
    cli.add_option("--language", o.language, "The language of the texts: zh or en (else the one chosen at home, else "
                                             "as gettext chooses from LANGUAGE, LC_ALL, LC_MESSAGES and LANG)")
        ->check(CLI::IsMember({"zh", "en"}));
    // Refused here, with the reason, rather than after a window has opened.
    cli.add_option_function<std::string>(
           "--code",
           [&o](const std::string& text) {
               // Decoding serves as the check. The decoded level is dropped and only the
               // normalised text is kept, for CodePlay to start from.
               const LevelCode::Decoded decoded = LevelCode::Decode(text);
               if (!decoded.level) throw CLI::ValidationError("--code", decoded.reason);
               o.code = LevelCode::Normalise(text);
           },
           "Start by playing the level of a level code (its result is kept apart from the levels' progress)")
        ->type_name("CODE");
    cli.set_version_flag("--version", std::string("glide-marble ") + GM_VERSION);
}

}  // namespace

// Declares the options, parses them, checks the rules that span several options, then sorts the
// script. Each way out other than a good parse is an exception caught below. After an exit code,
// options may be partly filled and is not meant to be used.
std::optional<int> ParseCommandLine(int argc, const char* const* argv, AppOptions& options, std::ostream& out,
                                    std::ostream& err) {
    CLI::App cli{"Glide Marble (滑行弹珠), a sliding-tile track puzzle", "glide-marble"};
    AddOptions(cli, options);
    try {
        // Checks and option callbacks run inside this call, so the options can be compared with
        // each other only after it.
        cli.parse(argc, argv);
        // A code's level is one level, without a Next to go on with.
        if (options.code && options.autoplay && *options.autoplay != 1)
            throw CLI::ValidationError("--autoplay", "with --code it plays the code's level: N must be 1");
        // Unlike --autoplay, which passes with a count of 1, --keyplay is refused with a code for
        // each count.
        if (options.code && options.keyplay) throw CLI::ValidationError("--keyplay", "cannot be used with --code");
        // CLI11 hands the steps over option by option; the run takes them frame by frame.
        std::stable_sort(options.script.begin(), options.script.end(),
                         [](const ScriptStep& a, const ScriptStep& b) { return a.frame < b.frame; });
    } catch (const CLI::CallForHelp&) {
        // The help and version exceptions derive from ParseError too, so their handlers must stay
        // ahead of the general one. Otherwise --help would be printed as an error and return
        // kUsageError.
        out << cli.help();
        return 0;
    } catch (const CLI::CallForVersion&) {
        out << cli.version() << '\n';
        return 0;
    } catch (const CLI::ParseError& e) {
        // Copied so that line breaks can be replaced: scripts that read err get exactly one line
        // per failure.
        std::string message = e.what();
        std::replace(message.begin(), message.end(), '\n', ' ');
        err << "glide-marble: " << message << " (see --help)\n";
        return kUsageError;
    }
    // No exit code means the run goes on with the filled options.
    return std::nullopt;
}

}  // namespace app
