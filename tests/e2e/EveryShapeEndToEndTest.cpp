// Every screen and every dialog reachable on it, at every window shape from phones to 21:9, with the
// banner shown and hidden: the layout probe of the real binary must find every control inside the
// window and reachable by a tap (offscreen=0 covered=0).
#include "GameProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    const char* option;  // "--tap" or "--press"
    const char* what;
};

// One look at a screen, loaded afresh for it: what opens it from the bare screen, what the probe then
// says is on top, and what closes what a scene load would not (the ad module's panels outlive scenes).
struct Visit {
    const char* name;
    std::vector<Step> open;
    const char* onTop;  // "dialog=Pause", "panel=TKBPrivacyPolicy", or "" for the bare screen
    std::vector<Step> close = {};
};

struct Screen {
    const char* name;
    int scene;
    std::vector<Visit> visits;
};

const std::vector<Screen> kScreens = {
    {"home",
     0,
     {{"screen", {}, ""},
      {"quit", {{"--press", "Escape"}}, "dialog=QuitGame"},
      {"privacy", {{"--tap", "PrivacyButton"}}, "panel=TKBPrivacyPolicy", {{"--press", "Escape"}}},
      {"age", {{"--tap", "AgeButton"}}, "panel=TKBAgeAppropriate", {{"--press", "Escape"}}}}},
    {"worlds", 1, {{"screen", {}, ""}, {"unlock", {{"--tap", "World_1"}}, "dialog=UnlockPackage"}}},
    {"levels", 2, {{"screen", {}, ""}}},
    {"game",
     3,
     {{"screen", {}, ""},
      {"pause", {{"--tap", "Pause"}}, "dialog=Pause"},
      {"shop", {{"--tap", "Shop"}}, "dialog=Shop"},
      {"gems", {{"--tap", "Gems"}}, "dialog=Shop"},
      {"replay", {{"--tap", "Replay"}}, "dialog=YesNo"},
      {"skip", {{"--tap", "SkipLevel"}}, "dialog=SkipLevel"},
      {"skip-shop", {{"--tap", "SkipLevel"}, {"--tap", "SkipLevel/Panel/Yes"}}, "dialog=Shop"}}},
    {"editor",
     4,
     {{"screen", {}, ""},
      {"hints", {{"--tap", "Load"}, {"--tap", "Hints"}}, ""},
      {"palette", {{"--tap", "New"}, {"--tap", "AddTile"}}, ""},
      // D erases the tile under the cursor, which a loaded level starts at its first cell.
      {"leave", {{"--tap", "Load"}, {"--press", "D"}, {"--press", "Escape"}}, "dialog=YesNo"}}},
};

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
    std::string where;  // "game/pause banner=shown"
    int frame;
    const char* onTop;
    bool banner;
};

// One run walks every screen and dialog twice, the banner hidden and then shown.
std::vector<std::string> WalkArgs(std::vector<Look>& looks) {
    std::vector<std::string> args{"--scene", "0"};
    auto add = [&args](const char* option, int frame, const std::string& what) {
        args.push_back(option);
        args.push_back(std::to_string(frame) + (what.empty() ? "" : ":" + what));
    };
    int frame = 5;
    for (const char* banner : {"hide", "show"}) {
        for (const Screen& screen : kScreens) {
            for (const Visit& visit : screen.visits) {
                add("--load", frame, std::to_string(screen.scene));
                // After the screen's own start, which shows the home screen's banner.
                add("--banner", frame + 30, banner);
                frame += 90;
                for (const Step& s : visit.open) add(s.option, frame += 15, s.what);
                frame += 45;
                add("--probe", frame, "");
                const bool shown = banner[0] == 's';
                looks.push_back({std::string(screen.name) + "/" + visit.name + (shown ? " banner=shown" : " banner=hidden"),
                                 frame, visit.onTop, shown});
                for (const Step& s : visit.close) add(s.option, frame += 15, s.what);
                frame += 5;
            }
        }
    }
    add("--frames", frame + 1, "");
    return args;
}

// What is wrong with one look, or nothing.
std::string Check(const Look& look, const std::map<int, Probe>& probes) {
    auto it = probes.find(look.frame);
    if (it == probes.end()) return "not probed";
    const Probe& p = it->second;
    const std::string onTop = *look.onTop != '\0' ? look.onTop : "dialog=none";
    if (p.state.find(onTop) == std::string::npos || (*look.onTop == '\0' && p.state.find("panel=") != std::string::npos))
        return "expected " + onTop + ", probe says " + p.state;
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

    std::vector<Look> looks;
    TempDir walkDir;
    std::vector<std::string> walk = common;
    walk.insert(walk.end(), {"--data-dir", walkDir.File("data")});
    for (std::string& a : WalkArgs(looks)) walk.push_back(std::move(a));
    const auto walked = RunProcess(walk, 120);
    ASSERT_EQ(walked.exitCode, 0) << walked.err;
    const std::map<int, Probe> probes = Probes(walked.out, missedTaps);
    for (const Look& look : looks)
        if (std::string why = Check(look, probes); !why.empty()) faults.push_back(look.where + ": " + why);

    // The level-complete dialog, reached by playing the first level.
    for (const char* banner : {"hide", "show"}) {
        TempDir winDir;
        std::vector<std::string> win = common;
        for (const char* a : {"--autoplay", "1", "--probe", "200"}) win.push_back(a);
        win.insert(win.end(), {"--banner", std::string("5:") + banner, "--data-dir", winDir.File("data")});
        const auto won = RunProcess(win, 60);
        ASSERT_EQ(won.exitCode, 0) << won.err;
        const bool shown = banner[0] == 's';
        const Look look{std::string("game/win banner=") + (shown ? "shown" : "hidden"), 200, "dialog=Win", shown};
        if (std::string why = Check(look, Probes(won.out, missedTaps)); !why.empty()) faults.push_back(look.where + ": " + why);
    }

    std::ostringstream report;
    for (const std::string& f : faults) report << "\n  " << size << " " << f;
    for (const std::string& t : missedTaps) report << "\n  " << size << " " << t;
    EXPECT_TRUE(faults.empty() && missedTaps.empty()) << looks.size() + 2 << " looks:" << report.str();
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
