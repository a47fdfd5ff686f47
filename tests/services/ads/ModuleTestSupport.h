// A headless engine with the shipped assets and the whole ad module started as the app starts it.
#pragma once

#include "services/ads/AdStartup.h"
#include "services/ads/TKBAdPlatform.h"
#include "services/ads/TKBBridge.h"
#include "services/ads/TKBGlobal.h"
#include "services/ads/TKBTestAds.h"
#include "services/ads/TKBTools.h"
#include "services/ads/TKBVessaAdManager.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/time/Clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace adtest {

// Start runs the app's startup with the given options and then keeps pointers to what it built, so
// manager, display and tools are null until a test calls it. Tests move time through Seconds or
// the clock and read results from the platform's call log or the captured log.
class AdModule : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    AdModule() : clock(engine, kFrame) { engine.Service<engine::AssetLoader>().Configure(GM_ASSET_DIR, std::nullopt); }

    // The assertion leaves only this function: when no manager is found, the test body still goes
    // on.
    void Start(const TKBAdManager::AdStartOptions& options) {
        TKBAdManager::StartAdModule(engine, options);
        manager = engine.FindComponent<TKBAdManager::TKBVessaAdManager>(true);
        ASSERT_NE(manager, nullptr);
        display = engine.FindComponent<TKBTestAds>(true);
        tools = TKBAdManager::TKBGlobal::Tools();
    }
    void StartSimulated(const std::string& channel, double failShare = 0) {
        Start({.channel = channel, .adHost = "simulated", .adLog = std::nullopt, .failShare = failShare});
    }

    // Adding 0.5 before the cut rounds to the nearest frame: 0.1 s is 6 steps even if the division
    // lands just below 6.
    void Seconds(double s) {
        for (int i = 0, n = static_cast<int>(s / kFrame + 0.5); i < n; ++i) clock.Step();
    }
    // Call-log lines since the last look, without their times.
    std::vector<std::string> NewLines() {
        std::vector<std::string> out;
        const auto& lines = engine.Service<TKBAdPlatform>().callLog().Lines();
        // A line without a space is left out, yet counts as seen and does not come back.
        for (size_t i = seen; i < lines.size(); ++i)
            if (auto at = lines[i].find(' '); at != std::string::npos) out.push_back(lines[i].substr(at + 1));
        seen = lines.size();
        return out;
    }
    static bool Has(const std::vector<std::string>& lines, const std::string& part) {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    bool LogHas(const std::string& part) const {
        for (const auto& l : log.Lines())
            if (l.text.find(part) != std::string::npos) return true;
        return false;
    }
    // The key must have a rule in the applied settings, as the result is dereferenced directly.
    int Param(const std::string& key) { return manager->SearchAdParam(key)->param; }

    // Members are built from top to bottom: the capture exists before the engine, and the clock
    // needs a finished engine.
    engine::LogCapture log;
    engine::Engine engine;
    engine::ManualClock clock;
    TKBAdManager::TKBVessaAdManager* manager = nullptr;
    TKBTestAds* display = nullptr;
    TKBTools* tools = nullptr;
    size_t seen = 0;
};

}  // namespace adtest
