// The manager's start-up, its banner requests (explicit, periodic and per scene) and its toasts.
#include "services/ads/TKBAdObjects.h"
#include "services/ads/TKBAdPlatform.h"
#include "services/ads/TKBTools.h"
#include "services/ads/TKBVessaAdManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <vector>

namespace TKBAdManager {

// Waking with startOnAwake set runs StartUp, which lets one loaded manager stand, makes the bridge
// and the tools canvas, turns the channel's records into rules and listens for loaded scenes.
// Banner requests meet in SetShowBannerAble: a loaded scene calls it for its own rules, and it
// closes the current banner before RequestAd asks for the next. bannerParam keeps the rule
// requested last, which tells CloseCurrentBanner what to close. Toasts wait in msgArr until the
// canvas exists.
void TKBVessaAdManager::Awake() {
    if (startOnAwake) StartUp();
}

void TKBVessaAdManager::StartUp() {
    engine::Engine& e = engine();
    std::vector<TKBVessaAdManager*> managers;
    for (const auto& root : e.roots()) root->GetComponentsInChildren(managers, true);
    bool another = false;
    // Only a manager with isLoad already set counts, so of two waking in turn the first stays and
    // the second destroys its own object.
    for (auto* m : managers) another = another || (m != this && m->isLoad);
    if (isLoad || another) {
        e.Destroy(gameObject());
        return;
    }
    isLoad = true;
    e.Service<TKBAdPlatform>().manager = engine::Handle<engine::Component>(this);
    if (gameObject()->parent() == nullptr) gameObject()->DontDestroyOnLoad();
    // Must precede LoadAdRecords below, which picks the records by the channel copied here.
    ApplySettings(adEditor);

    TKBBridge* bridge = nullptr;
    if (engine::GameObject* bridgeObject = e.Instantiate("TKBAdBridge")) bridge = bridgeObject->GetComponent<TKBBridge>();
    tkbBridge = bridge;
    // Subscribed before the canvas exists: a toast raised in between lands in msgArr and is shown
    // by the loop below.
    if (bridge != nullptr) bridge->ShowToast.Add(this, [this](const std::string& msg) { ShowToast(msg); });

    tkbToolsObj = e.Instantiate("TKBTools");
    if (TKBTools* tools = tkbToolsObj ? tkbToolsObj->GetComponent<TKBTools>() : nullptr) {
        for (const std::string& msg : msgArr) tools->ShowToast(msg, 70);
        msgArr.clear();
    }

    // The bridge comes before the records, because InitAdParam initialises their units through it.
    AttachBridge(bridge);
    InitAdParam(LoadAdRecords(channel));
    e.sceneLoaded.Add(this, [this](int) { SceneLoaded(engine().activeSceneName()); });
}

// --- banner ------------------------------------------------------------------------------------------

void TKBVessaAdManager::SetShowBannerAble(const std::string& key, bool show) {
    // Recorded even when isRefresh is off or the key has no rule, so ShowBannerAble tells the last
    // request, not what is on screen.
    showBannerAble = {key, show};
    if (!isRefresh) return;
    auto rule = SearchAdParam(key);
    if (!rule) return;
    if (show) {
        timer = 0;
        if (bannerParam) CloseCurrentBanner();
        // SearchAdParam hands out a copy, so this rule is separate from the one in showAdList.
        bannerParam = std::make_shared<TKBShowAD>(std::move(*rule));
        RequestAd(bannerParam.get(), bannerParam->param, {});
        return;
    }
    if (bannerParam) CloseCurrentBanner();
}

void TKBVessaAdManager::CloseCurrentBanner() {
    TKBBridge* b = tkbBridge.get();
    // With a host (the Android one, or its desktop stand-in) the host closes its banner; without one
    // only the test display has a banner to close.
    if (b != nullptr && b->HostReports()) {
        const int param = bannerParam->param;
        switch (bannerParam->showAdType) {
            case TKBType::ShowAdType::showNativeBanner: b->CloseNativeBanner(param); break;
            case TKBType::ShowAdType::showFallsBanner: b->CloseFallsBanner(param); break;
            default: b->CloseBanner(param); break;
        }
        return;
    }
    if (TKBAdObjects::FindOther(engine(), "TKBTestAds", nullptr) != nullptr)
        engine().SendMessage("TKBTestAds", "CloseNativeBanner");
}

void TKBVessaAdManager::SceneLoaded(const std::string& sceneName) {
    if (!isRefresh) return;
    // A copy: a banner request never changes the list, but the rules are read while requests run.
    const std::vector<TKBShowAD> banners = sceneBanners;
    for (const TKBShowAD& rule : banners)
        if (rule.sceneName == sceneName) SetShowBannerAble(rule.key, true);
}

// --- toasts ------------------------------------------------------------------------------------------

void TKBVessaAdManager::ShowToast(const std::string& msg) {
    TKBTools* tools = tkbToolsObj ? tkbToolsObj->GetComponent<TKBTools>() : nullptr;
    if (tools == nullptr) {
        msgArr.push_back(msg);
        return;
    }
    tools->ShowToast(msg, 70);
}

}  // namespace TKBAdManager
