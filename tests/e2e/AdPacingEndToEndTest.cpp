// The game binary with the OPPO configuration on the simulated host: levels played by autoplay make the
// game's real ad requests, and the ad log shows them paced as the OPPO records say.
#include "GameProcess.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using e2e::Lines;
using e2e::RunProcess;
using e2e::TempDir;

const std::string kGame = GLIDE_MARBLE_BINARY;

// The OPPO records' pacing, as assets/Ad/Init/OPPO/ writes it.
constexpr double kInsCoolDown = 30;  // "ins": a first-request lock, then 30 s between shows
constexpr double kCpCoolDown = 45;   // "cp": 45 s between shows
// The simulated host closes an unattended interstitial after about a second of real time.
constexpr double kLongestAnswer = 2;

struct Entry {
    double time = 0;
    bool call = false;  // else a report
    std::string name;   // method or handler
    std::string args;   // argument list or report text
};

std::vector<Entry> ReadAdLog(const std::string& file) {
    static const std::regex call(R"(^(\d+\.\d+) call (\w+)\((.*)\)$)");
    static const std::regex report(R"(^(\d+\.\d+) report (\w+) (.*)$)");
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<Entry> entries;
    for (const auto& line : Lines(text.str())) {
        std::smatch m;
        if (std::regex_match(line, m, call)) {
            entries.push_back({std::stod(m[1]), true, m[2], m[3]});
        } else if (std::regex_match(line, m, report)) {
            entries.push_back({std::stod(m[1]), false, m[2], m[3]});
        } else {
            ADD_FAILURE() << "not an ad log line: " << line;
        }
    }
    return entries;
}

// The unit number the start-up gave the ad id, from its init call.
std::string ParamOf(const std::vector<Entry>& log, const std::string& adId) {
    static const std::regex args(R"re(^"([^"]*)", "[^"]*", (-?\d+), -?\d+$)re");
    for (const auto& e : log) {
        std::smatch m;
        if (e.call && e.name.rfind("init", 0) == 0 && std::regex_match(e.args, m, args) && m[1] == adId) return m[2];
    }
    ADD_FAILURE() << "no init call for " << adId;
    return "?";
}

std::vector<double> ShowTimes(const std::vector<Entry>& log, const std::string& method, const std::string& param) {
    std::vector<double> times;
    for (const auto& e : log)
        if (e.call && e.name == method && e.args == param) times.push_back(e.time);
    return times;
}

// Every show of the unit is answered by one close report of type `type` for it, soon after.
void ExpectEachShowClosed(const std::vector<Entry>& log, const std::vector<double>& shows, const std::string& param,
                          const std::string& type) {
    const std::string member = "\"param\":\"" + param + "\"", code = "\"type\":\"" + type + "\"";
    for (double shown : shows) {
        SCOPED_TRACE(shown);
        int closes = 0;
        for (const auto& e : log)
            if (!e.call && e.name == "onAdClose" && e.args.find(member) != std::string::npos && e.time >= shown &&
                e.time <= shown + kLongestAnswer) {
                ++closes;
                EXPECT_NE(e.args.find(code), std::string::npos) << e.args;
            }
        EXPECT_EQ(closes, 1);
    }
}

void ExpectApart(const std::vector<double>& times, double seconds) {
    for (size_t i = 1; i < times.size(); ++i) EXPECT_GE(times[i] - times[i - 1], seconds) << "show " << i;
}

struct AdRun {
    std::vector<std::string> levels;
    std::vector<Entry> log;
};

AdRun PlayOppo(int levels) {
    TempDir dir;
    const std::string adLog = dir.File("ads.txt");
    const auto r = RunProcess({kGame, "--headless", "--data-dir", dir.File("data"), "--channel", "OPPO", "--ad-host",
                               "simulated", "--autoplay", std::to_string(levels), "--ad-log", adLog},
                              180);
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    return {Lines(r.out), ReadAdLog(adLog)};
}

TEST(AdPacing, SixOppoLevelsShowTheLevelCompleteAdOnceAndHoldTheInterstitialBehindItsLock) {
    const AdRun run = PlayOppo(6);
    EXPECT_EQ(run.levels.size(), 6u);
    const std::string ins = ParamOf(run.log, "test-oppo-interstitial-0001");
    const std::string cp = ParamOf(run.log, "templet_test-oppo-level-complete-0001");

    // Each level's close asks for "cp" then "ins": the first "cp" shows and closes, the cool-down
    // refuses the rest of this run.
    const auto cpShows = ShowTimes(run.log, "showNativeInterstitialAd", cp);
    ASSERT_FALSE(cpShows.empty());
    ExpectApart(cpShows, kCpCoolDown);
    ExpectEachShowClosed(run.log, cpShows, cp, "61");

    // The first "ins" request only locks and starts the cool-down, so nothing shows in the first 30 s
    // however many levels end in them.
    for (double shown : ShowTimes(run.log, "showInterstitialAd", ins)) EXPECT_GE(shown, kInsCoolDown);
}

TEST(AdPacing, LongerOppoPlayShowsTheInterstitialAfterItsCoolDownAndItsCloseComesBack) {
    const AdRun run = PlayOppo(10);
    EXPECT_EQ(run.levels.size(), 10u);
    const std::string ins = ParamOf(run.log, "test-oppo-interstitial-0001");
    const auto insShows = ShowTimes(run.log, "showInterstitialAd", ins);
    ASSERT_FALSE(insShows.empty()) << "ten levels outlast the lock and the cool-down";
    EXPECT_GE(insShows.front(), kInsCoolDown);
    ExpectApart(insShows, kInsCoolDown);
    ExpectEachShowClosed(run.log, insShows, ins, "30");
}

TEST(AdPacing, StraightOppoPlayReachesTheStarsAdThroughTheLevelCompleteInterstitial) {
    // Each level asks for "ins" twice, the stars' request (whose close asks for "sp") first.
    const AdRun run = PlayOppo(12);
    EXPECT_EQ(run.levels.size(), 12u);
    const std::string sp = ParamOf(run.log, "video_test-oppo-stars-0001");
    const auto spShows = ShowTimes(run.log, "showInterstitialAd", sp);
    EXPECT_FALSE(spShows.empty()) << "the stars' interstitial never let \"sp\" through";
    ExpectEachShowClosed(run.log, spShows, sp, "30");
}

}  // namespace
