// The shipped OPPO configuration run through the manager, the bridge and the simulated host: the call
// log shows the interstitials paced as the records say, the pause held until each close, and the
// reward granted only by a completed video.
#include "services/ads/TKBAdPlatform.h"
#include "services/ads/TKBBridge.h"
#include "services/ads/TKBVessaAdManager.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/time/Clock.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Each test gets its own engine, host and call log, so times and pacing start afresh. The members
// are declared in the order they need: the log capture outlives the engine, and the clock takes
// the engine by reference.
class OppoRun : public ::testing::Test {
protected:
    OppoRun() : clock(engine, 1.0 / 60.0) {
        engine.Service<engine::AssetLoader>().Configure(GM_ASSET_DIR, std::nullopt);
        auto& platform = engine.Service<TKBAdPlatform>();
        platform.hostKind = TKBAdPlatform::HostKind::Simulated;
        // A show is answered after 2 s and a unit is ready after 0.5 s; the waits in the tests
        // below are chosen around these two numbers.
        platform.simulated = {.answerSeconds = 2, .readySeconds = 0.5, .failShare = 0};
        bridge = engine.CreateObject("TKBAdBridge")->AddComponent<TKBBridge>();
        manager = engine.CreateObject("TKBVessaAdMananger")->AddComponent<TKBAdManager::TKBVessaAdManager>();
        TKBVessaAdEditor settings = TKBVessaAdEditor::Load();
        // The shipped settings select NONE, so the channel is set here, before InitAdParam is
        // given the records of the manager's channel.
        settings.channel = TKBType::Channel::OPPO;
        manager->ApplySettings(settings);
        manager->AttachBridge(bridge);
        manager->InitAdParam(LoadAdRecords(manager->channel));
        insParam = manager->SearchAdParam("ins")->param;
    }

    // The host calls of the call log since the last look, without their times.
    std::vector<std::string> NewCalls() {
        std::vector<std::string> out;
        const auto& lines = engine.Service<TKBAdPlatform>().callLog().Lines();
        // seen is the index of the first unread line, and the 6 skipped characters are the marker
        // itself: "1.50 call showInterstitialAd(7)" becomes "showInterstitialAd(7)".
        for (size_t i = seen; i < lines.size(); ++i)
            if (auto at = lines[i].find(" call "); at != std::string::npos) out.push_back(lines[i].substr(at + 6));
        seen = lines.size();
        return out;
    }

    engine::LogCapture log;
    engine::Engine engine;
    engine::ManualClock clock;
    TKBBridge* bridge = nullptr;
    TKBAdManager::TKBVessaAdManager* manager = nullptr;
    int insParam = 0;
    size_t seen = 0;
};

TEST_F(OppoRun, InterstitialsFollowTheFirstLockTheIntervalAndTheCoolDown) {
    const auto inits = NewCalls();
    EXPECT_EQ(inits.size(), 6u) << "one initialisation per record";
    auto requester = [&](const std::string& key, const std::string& show, int* closed) {
        // Asks once and tells whether exactly one matching show call came within two frames. The
        // callback holds the closed pointer until the ad ends, so the counter must outlive the
        // run.
        return [this, key, show, closed] {
            manager->ShowAD(key, [closed] { ++*closed; });
            clock.Frames(2);
            const auto c = NewCalls();
            return std::count(c.begin(), c.end(), show) == 1;
        };
    };
    int closed = 0;
    auto ins = requester("ins", "showInterstitialAd(" + std::to_string(insParam) + ")", &closed);
    EXPECT_FALSE(ins()) << "first request locked; starts the cool-down";
    EXPECT_FALSE(ins()) << "the 30 s cool-down";
    clock.Advance(31);
    EXPECT_TRUE(ins());
    EXPECT_TRUE(manager->isPause);
    clock.Advance(1);
    EXPECT_EQ(engine.timeScale(), 0);
    // 1 s into the show is before the 2 s answer and 1 + 1.2 s is past it; the close must
    // therefore arrive while the game's time scale is 0.
    clock.Advance(1.2);
    EXPECT_EQ(engine.timeScale(), 1) << "the simulated close arrived";
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(ins()) << "cool-down";

    // "cp": one level-complete ad every other level, and at most every 45 s.
    int cpClosed = 0;
    auto cp = requester("cp", "showNativeInterstitialAd(" + std::to_string(manager->SearchAdParam("cp")->param) + ")", &cpClosed);
    EXPECT_TRUE(cp());
    // 46 s clears the 45 s cool-down, which leaves the interval as the rule that refuses the next
    // request.
    clock.Advance(46);
    EXPECT_FALSE(cp()) << "the interval refuses one request after each pass";
    EXPECT_TRUE(cp());
    clock.Advance(3);
    EXPECT_FALSE(cp()) << "interval";
    EXPECT_FALSE(cp()) << "cool-down";
    EXPECT_EQ(cpClosed, 2) << "each shown level-complete ad closed";
}

TEST_F(OppoRun, RewardIsGrantedOnlyByTheCompletionReport) {
    clock.Advance(1);
    EXPECT_TRUE(manager->IsRewardAdAvaliable("video"));
    int gems = 0;
    manager->ShowAD("video", [&gems] { gems += 10; });
    clock.Advance(1);
    EXPECT_EQ(gems, 0);
    clock.Advance(1.5);
    EXPECT_EQ(gems, 10);
}

TEST_F(OppoRun, AFailedPausingInterstitialDoesNotLeaveTheGamePaused) {
    // The share is set before CreateHost, so the replacement host is made with every answer a
    // failure.
    engine.Service<TKBAdPlatform>().simulated.failShare = 1;
    bridge->SetHost(engine.Service<TKBAdPlatform>().CreateHost(), true);
    bridge->InitInterstitialAd("test", "", insParam, -1);
    manager->ShowAD("ins", {});
    clock.Frames(2);
    manager->ShowAD("ins", {});
    clock.Advance(31);
    manager->ShowAD("ins", {});
    manager->ShowAD("ins", {});
    clock.Frames(2);
    // If no pause had begun, the two checks after the wait would pass and prove nothing.
    ASSERT_TRUE(manager->isPause);
    clock.Advance(2.5);
    EXPECT_FALSE(manager->isPause);
    EXPECT_EQ(engine.timeScale(), 1);
}

}  // namespace
