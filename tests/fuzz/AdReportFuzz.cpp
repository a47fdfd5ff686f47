// Fuzz target: arbitrary host reports reach every handler of the bridge and the manager behind it.
#include "services/ads/TKBAdHost.h"
#include "services/ads/TKBBridge.h"
#include "services/ads/TKBVessaAdManager.h"
#include "engine/core/Engine.h"
#include "engine/platform/Log.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace {

// One engine with a bridge and a manager joined to it, holding two shown units: a reward video
// with param 7 and an interstitial with param 8 that pauses the game. The engine creates both
// components, so the raw pointers are good only while it lives.
struct World {
    engine::Engine engine;
    TKBBridge* bridge = nullptr;
    TKBAdManager::TKBVessaAdManager* manager = nullptr;

    World() {
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
        bridge = engine.CreateObject("b")->AddComponent<TKBBridge>();
        bridge->SetHost(std::make_unique<TKBNoAdHost>(), true);
        manager = engine.CreateObject("m")->AddComponent<TKBAdManager::TKBVessaAdManager>();
        TKBVessaAdEditor s;
        s.channel = TKBType::Channel::OPPO;
        manager->ApplySettings(s);
        manager->AttachBridge(bridge);
        AdData video;
        video.adType = TKBType::InitAdType::initRewardVideo;
        video.showKey = "video";
        video.param = 7;
        AdData ins;
        ins.adType = TKBType::InitAdType::initInterstitialAd;
        ins.showKey = "ins";
        ins.param = 8;
        ins.isPause = true;
        manager->CreateTKBShowAD(video, 1);
        manager->CreateTKBShowAD(ins, 1);
        bridge->ShowBanner(7);
        bridge->ShowBanner(8);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built on the first input and kept for all later ones, so whatever state a report leaves
    // behind carries over to the next input.
    static World w;
    const std::string message(reinterpret_cast<const char*>(data), size);
    // Both units are requested again for each input, so the reports below arrive with shows
    // already asked for.
    w.manager->ShowAD("ins", [] {});
    w.manager->ShowAD("video", [] {});
    w.engine.Step(0.1);
    for (const char* handler : {"onAdReady", "onAdClose", "onAdFailed", "onAdComplete", "onAdShow", "onAdClick"})
        w.engine.SendMessage("SDKManager", handler, message);
    // Handed straight to the manager as well, so the text reaches it whatever the bridge does with
    // it.
    w.manager->RewardVideo(message);
    w.manager->InterstitialClose(message);
    w.engine.Step(0.1);
    // A close report for the pausing unit must always be able to let the game run again.
    w.manager->InterstitialClose("8");
    // The count must be exactly zero, even when the fuzzed message was itself a close for unit 8.
    if (w.manager->OpenPauses() != 0) __builtin_trap();
    return 0;
}
