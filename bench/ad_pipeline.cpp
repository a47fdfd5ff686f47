// Ad module cost on a headless engine started with the OPPO records and the none host: one game request
// through the facade to the host, and the frame with the manager's pacing pools holding 50 keys.
#include "services/ads/AdData.h"
#include "services/ads/AdStartup.h"
#include "services/ads/TKBGlobal.h"
#include "services/ads/TKBVessaAdManager.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"

#include <benchmark/benchmark.h>

#include <optional>
#include <string>

namespace {

using TKBAdManager::TKBGlobal;
using TKBAdManager::TKBVessaAdManager;

constexpr double kFrame = 1.0 / 60.0;
constexpr int kPooledKeys = 50;

struct AdScene {
    engine::Engine engine;
    TKBVessaAdManager* manager = nullptr;

    AdScene() {
        engine.Service<engine::AssetLoader>().Configure(GM_ASSET_DIR, std::nullopt);
        TKBAdManager::StartAdModule(engine, {.channel = std::string("OPPO"), .adHost = "none"});
        manager = engine.FindComponent<TKBVessaAdManager>(true);
        // Past the start-up frames (awake, start, the tools canvas's first layout).
        for (int i = 0; i < 10; ++i) engine.Step(kFrame);
    }

    // 50 banner keys that are paced by a cool-down and refresh themselves, with their periods spread so
    // that some key comes due every few seconds, as several screens' banners would.
    void FillPools() {
        for (int i = 0; i < kPooledKeys; ++i) {
            AdData ad;
            ad.adType = TKBType::InitAdType::initBanner;
            ad.showKey = "bench-" + std::to_string(i);
            ad.adId = "bench-unit-" + std::to_string(i);
            ad.param = 1000 + i;
            ad.isCD = true;
            ad.CDTime = 5 + i % 20;
            ad.isRefresh = true;
            ad.refreshTime = 10 + i;
            manager->CreateTKBShowAD(ad, 1);
            manager->ShowAD(ad.showKey, {});
        }
        for (int i = 0; i < 120; ++i) engine.Step(kFrame);
    }
};

void CheckStarted(benchmark::State& state, const AdScene& scene) {
    if (scene.manager == nullptr || scene.manager->channel != TKBType::Channel::OPPO || !scene.manager->SearchAdParam("video"))
        state.SkipWithError("the ad module did not start on OPPO");
}

// The facade call alone: manager lookup, rule lookup by key, pacing, and the request's delay routine
// queued. The rewarded video "video" has no pacing, so every request goes on to be shown.
void BM_RequestCallOnly(benchmark::State& state) {
    AdScene scene;
    CheckStarted(state, scene);
    int queued = 0;
    for (auto _ : state) {
        TKBGlobal::StartAds().CallAds("video", [] {});
        // Carried out outside the timing, so that queued routines do not pile up.
        if (++queued == 256) {
            state.PauseTiming();
            scene.engine.Step(kFrame);
            queued = 0;
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RequestCallOnly)->Unit(benchmark::kMicrosecond);

// One frame without a request: the base cost of the started module's scene, to set against the next case.
void BM_FrameWithoutRequest(benchmark::State& state) {
    AdScene scene;
    CheckStarted(state, scene);
    for (auto _ : state) scene.engine.Step(kFrame);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameWithoutRequest)->Unit(benchmark::kMicrosecond);

// The whole request: facade call, then the frame in which its routine runs, checks the pacing again and
// dispatches through the bridge to the host (showRewardVideo), leaving the reward callback registered.
void BM_RequestThroughDispatch(benchmark::State& state) {
    AdScene scene;
    CheckStarted(state, scene);
    const int param = scene.manager->SearchAdParam("video")->param;
    for (auto _ : state) {
        TKBGlobal::StartAds().CallAds("video", [] {});
        scene.engine.Step(kFrame);
    }
    if (scene.manager->rewardCompleteDict.count(param) == 0) state.SkipWithError("the request never reached dispatch");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RequestThroughDispatch)->Unit(benchmark::kMicrosecond);

// A paced request: "ins" (interval 1, cool-down 30 s) is refused at the interval or the cool-down on
// almost every call; the cost of the lookup and the pacing decision.
void BM_PacedRequestRefused(benchmark::State& state) {
    AdScene scene;
    CheckStarted(state, scene);
    for (auto _ : state) TKBGlobal::StartAds().CallAds("ins", [] {});
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PacedRequestRefused)->Unit(benchmark::kMicrosecond);

// One frame of the started module with 50 keys in the cool-down, refresh and working-copy pools: the
// manager counts every cool-down and refresh down and re-requests the keys that come due.
void BM_FrameWith50PooledKeys(benchmark::State& state) {
    AdScene scene;
    CheckStarted(state, scene);
    scene.FillPools();
    for (auto _ : state) scene.engine.Step(kFrame);
    state.counters["refreshPool"] = static_cast<double>(scene.manager->adRefreshPool.size());
    state.counters["cdPool"] = static_cast<double>(scene.manager->CDTimePool.size());
    if (scene.manager->adRefreshPool.size() < kPooledKeys || scene.manager->CDTimePool.size() < kPooledKeys)
        state.SkipWithError("the pools did not hold the 50 keys");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameWith50PooledKeys)->Unit(benchmark::kMicrosecond);

}  // namespace
