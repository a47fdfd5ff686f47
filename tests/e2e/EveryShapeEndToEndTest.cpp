// Every screen and every dialog reachable on it, at every window shape from phones to 21:9, with the
// banner shown and hidden, in Chinese and in English: the layout probe of the real binary must find
// every control inside the window and reachable by a tap (offscreen=0 covered=0).
#include "GameProcess.h"

#include "engine/prefs/SettingsStore.h"
#include "rules/LevelCode.h"
#include "rules/LevelJson.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <initializer_list>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using e2e::Lines;
using e2e::RunProcess;
using e2e::TempDir;

const std::string kGame = GLIDE_MARBLE_BINARY;

struct Step {
    const char* option;  // "--tap", "--press", "--type", or "" to let `what` frames pass
    std::string what;
};
using Steps = std::vector<Step>;

Steps Keys(std::initializer_list<const char*> keys) {
    Steps steps;
    for (const char* k : keys) steps.push_back({"--press", k});
    return steps;
}
Steps operator+(Steps a, const Steps& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The first level, played with the board's keyboard: the cursor starts on the top left cell, where Up
// goes nowhere (it only shows the cursor), and a tile picked up with Space slides with the arrows.
// One move that leaves the track open: the tile below the corner up into it.
const Steps kOneMove = Keys({"Up", "Down", "Space", "Up", "Space"});
// The level's solution: the tile at the right of the third row down into the gap below it.
const Steps kFirstLevelWon = Keys({"Up", "Right", "Right", "Right", "Down", "Space", "Down"});
// A new scene fades in before it takes input.
const Steps kSceneChange{{"", "60"}};

std::string FirstLevelCode() {
    return LevelCode::Encode(LevelJson::Load(std::filesystem::path(GM_ASSET_DIR) / "levels/Classic/World_0/Level_0.json"));
}

// The calendar cell of the player's local today, as the game names it.
std::string TodayCell() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return fmt::format("Day_{:04}-{:02}-{:02}", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

// One look at a screen, loaded afresh for it: what opens it from the bare screen, what the probe then
// says is on top (and in which scene, when the steps lead to another), and what closes what a scene
// load would not (the ad module's panels outlive scenes).
struct Visit {
    const char* name;
    Steps open;
    const char* onTop;  // "dialog=Pause", "panel=TKBPrivacyPolicy", or "" for the bare screen
    Steps close = {};
    int scene = -1;     // -1: the screen's own
    int wait = 45;      // frames from the last step to the probe: more after a scene change, and a level
                        // won needs the marble's run
};

struct Screen {
    const char* name;
    int scene;
    std::vector<Visit> visits;
};

// A won level's dialog is probed once its marble has arrived and its stars are in.
constexpr int kWinWait = 360;

std::vector<Screen> Screens() {
    const std::string code = FirstLevelCode();
    const Steps enterCode{{"--tap", "EnterCode"}, {"--tap", "EnterCode/Panel/Field"}};
    const Steps play{{"--tap", "EnterCode/Panel/Play"}};
    // A guest level's session ends at the next load of another scene: the screens after home load
    // theirs first.
    return {
        {"home",
         0,
         {{"screen", {}, ""},
          {"quit", {{"--press", "Escape"}}, "dialog=QuitGame"},
          {"privacy", {{"--tap", "PrivacyButton"}}, "panel=TKBPrivacyPolicy", {{"--press", "Escape"}}},
          {"age", {{"--tap", "AgeButton"}}, "panel=TKBAgeAppropriate", {{"--press", "Escape"}}},
          {"code", {{"--tap", "EnterCode"}}, "dialog=EnterCode"},
          // "I" is no code character: the longest of the reasons.
          {"code-refused", enterCode + Steps{{"--type", "I"}} + play, "dialog=EnterCode"},
          {"guest", enterCode + Steps{{"--type", code}} + play + kSceneChange, "", {}, 3},
          {"guest-win", enterCode + Steps{{"--type", code}} + play + kSceneChange + kFirstLevelWon, "dialog=Win", {}, 3,
           kWinWait},
          {"daily", Steps{{"--tap", "Daily"}} + kSceneChange, "", {}, 5}}},
        {"daily", 5, {{"screen", {}, ""}, {"today", Steps{{"--tap", TodayCell()}} + kSceneChange, "", {}, 3}}},
        {"worlds", 1, {{"screen", {}, ""}, {"unlock", {{"--tap", "World_1"}}, "dialog=UnlockPackage"}}},
        {"levels", 2, {{"screen", {}, ""}}},
        {"game",
         3,
         {{"screen", {}, ""},
          {"pause", {{"--tap", "Pause"}}, "dialog=Pause"},
          {"shop", {{"--tap", "Shop"}}, "dialog=Shop"},
          {"gems", {{"--tap", "Gems"}}, "dialog=Shop"},
          // Replay asks only once a move has been made.
          {"replay", kOneMove + Steps{{"--tap", "Replay"}}, "dialog=YesNo"},
          {"skip", {{"--tap", "SkipLevel"}}, "dialog=SkipLevel"},
          {"skip-shop", {{"--tap", "SkipLevel"}, {"--tap", "SkipLevel/Panel/Yes"}}, "dialog=Shop"},
          {"win", kFirstLevelWon, "dialog=Win", {}, -1, kWinWait}}},
        {"editor",
         4,
         {{"screen", {}, ""},
          {"hints", {{"--tap", "Load"}, {"--tap", "Hints"}}, ""},
          {"palette", {{"--tap", "New"}, {"--tap", "AddTile"}}, ""},
          // D erases the tile under the cursor, which a loaded level starts at its first cell.
          {"leave", {{"--tap", "Load"}, {"--press", "D"}, {"--press", "Escape"}}, "dialog=YesNo"}}},
    };
}

// What a probe found, by frame.
struct Probe {
    std::string state;   // "scene=3 dialog=Pause timeScale=0 ball=waiting"
    std::string layout;  // "controls=5 offscreen=0 covered=0"
    std::vector<std::string> faults;  // the controls marked offscreen or covered
};

std::map<int, Probe> Probes(const std::string& out, std::vector<std::string>& missedTaps) {
    std::map<int, Probe> probes;
    Probe* current = nullptr;
    for (const std::string& line : Lines(out)) {
        if (line.rfind("probe ", 0) == 0) {
            const size_t space = line.find(' ', 6);
            current = &probes[std::stoi(line.substr(6, space - 6))];
            current->state = line.substr(space + 1);
        } else if (current != nullptr && line.rfind("layout ", 0) == 0) {
            current->layout = line.substr(7);
        } else if (current != nullptr && line.rfind("control ", 0) == 0 &&
                   (line.find(" offscreen") != std::string::npos || line.find(" covered") != std::string::npos)) {
            current->faults.push_back(line.substr(8));
        } else if (line.rfind("tap ", 0) == 0) {
            missedTaps.push_back(line);
        }
    }
    return probes;
}

struct Look {
    std::string where;  // "game/pause banner=shown en"
    int frame;          // 0: the last probe of the run
    const char* onTop;
    bool banner;
    int scene;
};

// One run walks every screen and dialog with the banner shown or hidden, from a fresh data folder (a
// level won on the way would change what its skip button opens).
std::vector<std::string> WalkArgs(const std::string& language, bool banner, std::vector<Look>& looks) {
    std::vector<std::string> args{"--scene", "0", "--language", language};
    auto add = [&args](const char* option, int frame, const std::string& what) {
        args.push_back(option);
        args.push_back(std::to_string(frame) + (what.empty() ? "" : ":" + what));
    };
    int frame = 5;
    for (const Screen& screen : Screens()) {
        for (const Visit& visit : screen.visits) {
            add("--load", frame, std::to_string(screen.scene));
            // After the screen's own start, which shows the home screen's banner.
            add("--banner", frame + 30, banner ? "show" : "hide");
            frame += 90;
            auto perform = [&](const Step& s) {
                if (*s.option == '\0') {
                    frame += std::stoi(s.what);
                } else {
                    add(s.option, frame += 15, s.what);
                }
            };
            for (const Step& s : visit.open) perform(s);
            frame += visit.wait;
            add("--probe", frame, "");
            looks.push_back({std::string(screen.name) + "/" + visit.name + (banner ? " banner=shown " : " banner=hidden ") +
                                 language,
                             frame, visit.onTop, banner, visit.scene >= 0 ? visit.scene : screen.scene});
            for (const Step& s : visit.close) perform(s);
            frame += 5;
        }
    }
    add("--frames", frame + 1, "");
    return args;
}

// What is wrong with one look, or nothing.
std::string Check(const Look& look, const std::map<int, Probe>& probes) {
    auto it = look.frame != 0 ? probes.find(look.frame) : probes.empty() ? probes.end() : std::prev(probes.end());
    if (it == probes.end()) return "not probed";
    const Probe& p = it->second;
    const std::string onTop = *look.onTop != '\0' ? look.onTop : "dialog=none";
    const std::string scene = "scene=" + std::to_string(look.scene) + " ";
    if (p.state.find(onTop) == std::string::npos || p.state.rfind(scene, 0) != 0 ||
        (*look.onTop == '\0' && p.state.find("panel=") != std::string::npos))
        return "expected " + scene + onTop + ", probe says " + p.state;
    if ((p.state.find(" banner=shown") != std::string::npos) != look.banner) return "the banner is not as asked: " + p.state;
    if (p.layout.find("controls=0") == 0) return "no controls";
    if (p.layout.find("offscreen=0 covered=0") == std::string::npos) {
        std::string why = p.layout;
        for (const std::string& f : p.faults) why += "\n      " + f;
        return why;
    }
    return {};
}

struct Shape {
    int width, height;
};

std::string Name(const Shape& s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }
void PrintTo(const Shape& s, std::ostream* os) { *os << Name(s); }

class EveryShape : public ::testing::TestWithParam<Shape> {};

TEST_P(EveryShape, ControlsAreInTheWindowAndReachable) {
    const std::string size = Name(GetParam());
    // Channel NONE: the banner placement is still served, interstitials never lie over a probe.
    const std::vector<std::string> common{kGame,       "--headless", "--size",     size,     "--ad-host",
                                          "simulated", "--channel",  "NONE"};
    std::vector<std::string> faults;
    std::vector<std::string> missedTaps;
    std::size_t looked = 0;
    auto check = [&](const std::vector<Look>& looks, const e2e::ProcessResult& run) {
        const std::map<int, Probe> probes = Probes(run.out, missedTaps);
        for (const Look& look : looks)
            if (std::string why = Check(look, probes); !why.empty()) faults.push_back(look.where + ": " + why);
        looked += looks.size();
    };

    // English texts are longer than Chinese ones.
    for (const char* language : {"zh", "en"}) {
        for (const bool banner : {false, true}) {
            std::vector<Look> looks;
            TempDir walkDir;
            std::vector<std::string> walk = common;
            walk.insert(walk.end(), {"--data-dir", walkDir.File("data")});
            for (std::string& a : WalkArgs(language, banner, looks)) walk.push_back(std::move(a));
            const auto walked = RunProcess(walk, 120);
            ASSERT_EQ(walked.exitCode, 0) << walked.err;
            check(looks, walked);
        }

        // The celebration, reached as a player reaches it: the mode's last level won and Next pressed,
        // from the progress of a player who stands at that level.
        for (const char* banner : {"hide", "show"}) {
            TempDir lastDir;
            const std::string data = lastDir.File("data");
            {
                auto store = engine::SettingsStore::Open(data);
                store->SetInt("unlock_world_Classic_3", 1);
                store->SetInt("unlocked_level_Classic_3", 59);
                store->SetString("continue_play_mode", "Classic");
                store->SetInt("continue_play_world", 3);
                store->SetInt("continue_play_level", 59);
                ASSERT_TRUE(store->Save());
            }
            std::vector<std::string> last = common;
            for (const char* a : {"--autoplay", "1", "--probe", "end", "--language", language}) last.push_back(a);
            last.insert(last.end(), {"--banner", std::string("5:") + banner, "--data-dir", data});
            const auto won = RunProcess(last, 60);
            ASSERT_EQ(won.exitCode, 0) << won.out << won.err;
            const bool shown = banner[0] == 's';
            check({{std::string("game/celebration banner=") + (shown ? "shown " : "hidden ") + language, 0,
                    "dialog=Celebration", shown, 3}},
                  won);
        }
    }

    std::ostringstream report;
    for (const std::string& f : faults) report << "\n  " << size << " " << f;
    for (const std::string& t : missedTaps) report << "\n  " << size << " " << t;
    EXPECT_TRUE(faults.empty() && missedTaps.empty()) << looked << " looks:" << report.str();
}

// The home screen asks for its banner at start; the probe says it shows exactly while a host draws
// one, and not once it is hidden.
TEST(BannerOnEveryHost, ShowsWhileAHostDrawsItAndNotOnceHidden) {
    struct Host {
        const char* name;
        bool draws;
    };
    std::vector<Host> hosts{{"none", false}, {"simulated", true}};
#ifdef GM_HAVE_JNI
    hosts.push_back({"jni", true});
#endif
    for (const Host& host : hosts) {
        TempDir dir;
        const auto r = RunProcess({kGame, "--headless", "--ad-host", host.name, "--channel", "OPPO", "--data-dir",
                                   dir.File("data"), "--probe", "60", "--banner", "70:hide", "--probe", "90", "--frames", "91"},
                                  60);
        ASSERT_EQ(r.exitCode, 0) << host.name << ": " << r.err;
        std::vector<std::string> missed;
        const auto probes = Probes(r.out, missed);
        ASSERT_EQ(probes.count(60) + probes.count(90), 2U) << r.out;
        EXPECT_EQ(probes.at(60).state.find(" banner=shown") != std::string::npos, host.draws) << host.name;
        EXPECT_EQ(probes.at(90).state.find(" banner=shown"), std::string::npos) << host.name;
        EXPECT_NE(probes.at(60).layout.find(" offscreen=0 covered=0"), std::string::npos) << host.name << ": " << r.out;
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, EveryShape,
                         ::testing::Values(Shape{1366, 768}, Shape{1280, 800}, Shape{1024, 768}, Shape{1920, 1080},
                                           Shape{2560, 1080}, Shape{1536, 2048}, Shape{720, 1280}, Shape{1080, 1920},
                                           Shape{1080, 2400}, Shape{360, 800}, Shape{800, 360}, Shape{500, 1900}),
                         [](const ::testing::TestParamInfo<Shape>& info) { return Name(info.param); });

}  // namespace
