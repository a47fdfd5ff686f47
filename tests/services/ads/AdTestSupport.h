// Shared pieces of the ad tests: a host that records every call, and a headless engine with a bridge
// and a manager wired as at start-up.
#pragma once

#include "services/ads/TKBAdHost.h"
#include "services/ads/TKBBridge.h"
#include "services/ads/TKBVessaAdManager.h"
#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/time/Clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace adtest {

// Writes each call as `method(args)` with texts in quotes, into a list the test keeps.
class RecordingHost final : public TKBAdHost {
public:
    explicit RecordingHost(std::vector<std::string>& calls) : calls_(calls) {}

    std::string waterFallAnswer = "answer";

#define GM_REC_INIT(m)                                                                                   \
    void m(const std::string& a, const std::string& o, int p, int l) override {                          \
        calls_.push_back(std::string(#m) + "(\"" + a + "\",\"" + o + "\"," + std::to_string(p) + "," +  \
                         std::to_string(l) + ")");                                                       \
    }
#define GM_REC_SHOW(m) \
    void m(int p) override { calls_.push_back(std::string(#m) + "(" + std::to_string(p) + ")"); }
    GM_REC_INIT(initBanner)
    GM_REC_INIT(initInterstitialAd)
    GM_REC_INIT(initRewardVideo)
    GM_REC_INIT(initNativeBanner)
    GM_REC_INIT(initNativeInterstitialAd)
    GM_REC_INIT(initNativePatch)
    GM_REC_INIT(initSpecAd)
    GM_REC_INIT(initFullVideo)
    GM_REC_INIT(initWaterFallBannerAd)
    GM_REC_INIT(initWaterFallInterstitialAd)
    GM_REC_INIT(initWaterFallFloatIconAd)
    GM_REC_INIT(initWaterFallRewardAd)
    GM_REC_INIT(initWaterFallPatchAd)
    GM_REC_SHOW(showBanner)
    GM_REC_SHOW(closeBanner)
    GM_REC_SHOW(showInterstitialAd)
    GM_REC_SHOW(showRewardVideo)
    GM_REC_SHOW(showNativeBanner)
    GM_REC_SHOW(closeNativeBanner)
    GM_REC_SHOW(showNativePatch)
    GM_REC_SHOW(closeNativePatch)
    GM_REC_SHOW(showNativeInterstitialAd)
    GM_REC_SHOW(closeNativeInterstitialAd)
    GM_REC_SHOW(showSpecAd)
    GM_REC_SHOW(showFullVideo)
    GM_REC_SHOW(showWaterFallBannerAd)
    GM_REC_SHOW(closeWaterFallBannerAd)
    GM_REC_SHOW(showWaterFallInterstitialAd)
    GM_REC_SHOW(showWaterFallRewardAd)
    GM_REC_SHOW(showWaterFallFloatIconAd)
    GM_REC_SHOW(closeWaterFallFloatIconAd)
    GM_REC_SHOW(showWaterFallPatchAd)
    GM_REC_SHOW(closeWaterFallPatchAd)
    GM_REC_SHOW(jump)
#undef GM_REC_INIT
#undef GM_REC_SHOW
    void onQuitGame() override { calls_.push_back("onQuitGame()"); }
    std::string getWaterFallSetting(int which, int type) override {
        calls_.push_back("getWaterFallSetting(" + std::to_string(which) + "," + std::to_string(type) + ")");
        return waterFallAnswer + std::to_string(which);
    }

private:
    std::vector<std::string>& calls_;
};

// A headless engine with the bridge object "SDKManager" on a recording host and a manager attached to
// it, stepped in frames of 0.1 s.
class AdEngine : public ::testing::Test {
protected:
    static constexpr double kFrame = 0.1;

    AdEngine() : clock(engine, kFrame) {
        auto* bridgeObject = engine.CreateObject("TKBAdBridge");
        bridge = bridgeObject->AddComponent<TKBBridge>();
        bridge->SetHost(std::make_unique<RecordingHost>(calls), true);
        auto* managerObject = engine.CreateObject("TKBVessaAdMananger");
        manager = managerObject->AddComponent<TKBAdManager::TKBVessaAdManager>();
        TKBVessaAdEditor settings;
        settings.channel = TKBType::Channel::OPPO;
        settings.isLog = true;
        manager->ApplySettings(settings);
        manager->AttachBridge(bridge);
    }

    // A rule for `key` of an ad unit of `kind` with identity `param`; `edit` adjusts the record.
    template <class Edit>
    AdData Unit(const std::string& key, TKBType::InitAdType kind, int param, Edit edit) {
        AdData ad;
        ad.adType = kind;
        ad.showKey = key;
        ad.param = param;
        ad.adId = "test-" + key;
        edit(ad);
        return ad;
    }
    void AddRules(const AdData& ad) {
        if (!ad.closeKey.empty()) manager->CreateTKBShowAD(ad, 0);
        if (!ad.showKey.empty()) manager->CreateTKBShowAD(ad, 1);
    }
    template <class Edit>
    void AddUnit(const std::string& key, TKBType::InitAdType kind, int param, Edit edit) {
        AddRules(Unit(key, kind, param, edit));
    }

    int Count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }
    // One request with a counting callback, then one frame so that it is carried out.
    void Request(const std::string& key, int* ran = nullptr) {
        manager->ShowAD(key, ran ? TKBAdManager::Callback([ran] { ++*ran; }) : TKBAdManager::Callback{});
        clock.Step();
    }
    void Report(const std::string& handler, const std::string& type, int param) {
        engine.PostMessage("SDKManager", handler, R"({"type":")" + type + R"(","param":")" + std::to_string(param) + R"(","msg":""})");
        clock.Step();
    }

    engine::LogCapture log;
    engine::Engine engine;
    engine::ManualClock clock;
    std::vector<std::string> calls;
    TKBBridge* bridge = nullptr;
    TKBAdManager::TKBVessaAdManager* manager = nullptr;
};

}  // namespace adtest
