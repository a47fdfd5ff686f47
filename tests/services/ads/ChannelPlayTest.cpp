// Sixty levels of ordinary play per channel, through the manager, the bridge and the simulated host:
// every placement a channel's records configure reaches the host at least once, and no show breaks
// the pacing its rule sets (first-request lock, interval, cool-down, delay).
//
// The player here plays straight on, one level after the other from the level list, and makes the
// game's requests at the game's moments: "b" and "sf" from the home screen, the level-complete
// dialog's "ins" (whose callback asks for "sp") and its closing "cp" and "ins", and now and then a
// video in the shop (with the shop's own "ins" on opening and on closing). So every level asks for
// "ins" twice, the stars' request first: records whose interval refuses every other request would
// never let "sp" through. Play time stands still while a pausing interstitial holds the game, as it
// does in the game.
#include "services/ads/AdData.h"
#include "services/ads/ChannelTable.h"
#include "services/ads/TKBAdPlatform.h"
#include "services/ads/TKBBridge.h"
#include "services/ads/TKBVessaAdManager.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/time/Clock.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

using TKBAdManager::TKBVessaAdManager;
using TKBType::Channel;

constexpr int kLevels = 60;
constexpr double kFrame = 1.0 / 20.0;
// Every 15 s of real time while the game runs, as the home screen schedules it.
constexpr double kHomeFloatPeriod = 15;

struct Show {
    double time;  // real seconds
    int param;
};

class ChannelPlay : public ::testing::TestWithParam<Channel> {
protected:
    ChannelPlay() : clock(engine, kFrame) {
        engine.Service<engine::AssetLoader>().Configure(GM_ASSET_DIR, std::nullopt);
        auto& platform = engine.Service<TKBAdPlatform>();
        platform.hostKind = TKBAdPlatform::HostKind::Simulated;
        platform.simulated = {.answerSeconds = 3, .readySeconds = 0.5, .failShare = 0, .videoSeconds = 15};
        bridge = engine.CreateObject("TKBAdBridge")->AddComponent<TKBBridge>();
        manager = engine.CreateObject("TKBVessaAdMananger")->AddComponent<TKBVessaAdManager>();
        TKBVessaAdEditor settings = TKBVessaAdEditor::Load();
        // A channel without ads turns every request into an at-once success and nothing reaches a host;
        // its records are still played under a paced channel, so they are ready for any build that uses
        // them.
        settings.channel = TKBType::FindChannel(GetParam())->placesAds ? GetParam() : Channel::OPPO;
        manager->ApplySettings(settings);
        manager->AttachBridge(bridge);
        manager->InitAdParam(LoadAdRecords(GetParam()));
    }

    void Request(const std::string& key, std::function<void()> then = {}) {
        requests[key].push_back(Now());
        manager->ShowAD(key, std::move(then));
    }

    double Now() const { return engine.time().unscaledTime; }

    // One frame, with the home screen's repeating "sf".
    void Frame() {
        clock.Step();
        if (Now() >= nextHomeFloat) {
            nextHomeFloat += kHomeFloatPeriod;
            Request("sf");
        }
    }
    // Seconds of game time: the player cannot play while an ad holds the game.
    void Play(double seconds) {
        const double until = engine.time().time + seconds;
        while (engine.time().time < until) Frame();
    }
    void Real(double seconds) {
        const double until = Now() + seconds;
        while (Now() < until) Frame();
    }

    // The game's requests of one level, `index` choosing the play time and the extras.
    void PlayLevel(int index) {
        Play(10 + (index * 7) % 31);
        Play(0.5 + 1.2);  // the ball's run, then the dialog after half a second
        Request("ins", [this] { Request("sp"); });
        Play(1.5);  // the stars come in
        Request("cp");
        Request("ins");
        Play(0.5);  // the fade to the next level
        if (index % 12 == 7) VisitShop();
    }
    void VisitShop() {
        Request("ins");  // the shop opens
        Play(1);
        Request("video", [this] { ++rewards; });
        Real(20);  // the video plays out on real time
        Request("ins");  // the shop closes
        Play(0.5);
    }

    // Show calls of the host, with the unit they named.
    std::vector<Show> Shows() {
        static const std::regex call(R"(^(\d+\.\d+) call (show\w+)\((-?\d+)\)$)");
        std::vector<Show> out;
        for (const std::string& line : engine.Service<TKBAdPlatform>().callLog().Lines()) {
            std::smatch m;
            if (std::regex_match(line, m, call)) out.push_back({std::stod(m[1]), std::stoi(m[3])});
        }
        return out;
    }

    engine::LogCapture log;
    engine::Engine engine;
    engine::ManualClock clock;
    TKBBridge* bridge = nullptr;
    TKBVessaAdManager* manager = nullptr;
    std::map<std::string, std::vector<double>> requests;
    double nextHomeFloat = 0;
    int rewards = 0;
};

TEST_P(ChannelPlay, EveryConfiguredPlacementReachesTheHostAndNoShowBreaksItsPacing) {
    manager->SetShowBannerAble("b", true);  // the home screen's banner
    Real(0.5);
    for (int level = 0; level < kLevels; ++level) PlayLevel(level);
    Real(5);  // the last ads close

    const std::vector<Show> shows = Shows();
    ASSERT_LT(engine.Service<TKBAdPlatform>().callLog().Lines().size(), TKBAdCallLog::kKeptLines)
        << "the call log dropped lines; the run is too long to check";
    EXPECT_GT(rewards, 0) << "no video paid out";
    // Each placement on its own unit, so that a show names the placement whose pacing it must keep.
    std::map<int, std::string> keyOfUnit;
    for (const TKBShowAD& rule : manager->showAdList) {
        if (rule.isClose) continue;
        auto [it, fresh] = keyOfUnit.emplace(rule.param, rule.key);
        EXPECT_TRUE(fresh) << "\"" << rule.key << "\" and \"" << it->second << "\" share one ad unit";
    }
    for (const TKBShowAD& rule : manager->showAdList) {
        if (rule.isClose) continue;
        std::vector<double> times;
        for (const Show& s : shows)
            if (s.param == rule.param) times.push_back(s.time);
        EXPECT_FALSE(times.empty()) << "\"" << rule.key << "\" never reached the host";
        if (times.empty()) continue;
        const std::vector<double>& asked = requests[rule.key];
        if (rule.key == "b") continue;  // the banner control's own refresh, not paced by requests
        ASSERT_FALSE(asked.empty()) << rule.key;
        if (!rule.isFirst) {
            EXPECT_GT(times.front(), asked.front()) << "\"" << rule.key << "\" showed on its locked first request";
        }
        if (rule.isDealyTime) {
            // Game time is at most real time, so a show comes at least the delay after some request.
            for (double t : times) {
                bool delayed = false;
                for (double a : asked) delayed = delayed || (a <= t - rule.delayTime + kFrame / 2);
                EXPECT_TRUE(delayed) << "\"" << rule.key << "\" showed before its delay at " << t;
            }
        }
        for (size_t i = 1; i < times.size(); ++i) {
            if (rule.isCD) {
                EXPECT_GE(times[i] - times[i - 1], rule.CDTime - kFrame) << "\"" << rule.key << "\" cool-down broken at " << times[i];
            }
            if (rule.isInterval && !rule.stopInterval) {
                int between = 0;
                for (double a : asked) between += a > times[i - 1] && a < times[i] - kFrame / 2 ? 1 : 0;
                EXPECT_GE(between, rule.interval) << "\"" << rule.key << "\" interval broken at " << times[i];
            }
        }
    }
}

std::vector<Channel> AllChannels() {
    std::vector<Channel> all;
    for (const TKBType::ChannelRow& row : TKBType::kChannels) all.push_back(row.channel);
    return all;
}

INSTANTIATE_TEST_SUITE_P(AllChannels, ChannelPlay, ::testing::ValuesIn(AllChannels()),
                         [](const ::testing::TestParamInfo<Channel>& info) {
                             return std::string(TKBType::ToString(info.param));
                         });

}  // namespace
