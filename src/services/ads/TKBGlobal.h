// What the game calls for ads: the static facade TKBGlobal, the chainable request TKBResolve, and
// TKBInit, which creates the manager once before the first scene.
#pragma once

#include "services/ads/TKBType.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Lifetime.h"

#include <functional>
#include <string>

namespace engine {
class Engine;
}

class TKBTools;

namespace TKBAdManager {

class TKBVessaAdManager;

// Every operation returns the request itself, so that requests chain.
class TKBResolve {
public:
    // `callBack` runs when the ad has done its job (rewarded video watched, interstitial closed or
    // failed), or at once on channel NONE; never for a refused request. `failCallBack` is not used.
    TKBResolve& CallAds(const std::string& key, std::function<void()> callBack = {}, std::function<void()> failCallBack = {});
    TKBResolve& CallRefreshBanner(const std::string& key, bool isShow);
};

class TKBGlobal {
public:
    static TKBResolve StartAds() { return {}; }
    static TKBType::Channel GetChannel();
    static void MoreGame();
    static bool IsRewardAdAvaliable(const std::string& key);
    static void ShowToast(const std::string& msg);
    // A repeating event on the tools canvas: `action` every `intervalTime` s of real time, entered after
    // `dealyTime` s of game time; a key already scheduled keeps its first schedule.
    static void Schedule(const std::string& key, std::function<void()> action, float intervalTime, float dealyTime);
    static void ScheduleOnce(const std::string& key, std::function<void()> action, float intervalTime, float dealyTime);
    static void CancelSchedule(const std::string& key);

    // The manager and the tools canvas of the running engine, or nullptr.
    static TKBVessaAdManager* Manager();
    static TKBTools* Tools();
};

class TKBInit : public engine::Component {
public:
    // Whether the running engine's manager has been made. Kept per engine (an engine is one run of the
    // game), so that each test engine starts afresh.
    static bool isInit();
    // Makes the manager from the template "TKBVessaAdMananger" once per run.
    static void AdManageInit();
    static void AdManageInit(engine::Engine& engine);
};

}  // namespace TKBAdManager

// The ad controller of the game template: it shows no ads. It holds whether a bottom banner shows,
// which the bridge writes as the host shows and closes one, and which the scene controllers read to
// keep their controls clear of it. The bridge's object carries one for the whole run.
class AdmobController : public engine::Component {
public:
    static inline std::function<void()> onRewardedAdClosed;
    static inline std::function<void()> onUserEarnedReward;
    static inline engine::Handle<AdmobController> instance;

    bool IsBannerVisible() const { return isBannerVisible_; }
    void SetIsBannerVisible(bool value);
    engine::Event<bool> onBannerChanged;

    void RequestBanner() {}
    void RequestInterstitial() {}
    void RequestAndLoadRewardedAd() {}
    void ShowInterstitial() {}
    void ShowBanner() {}
    void DestroyBanner() {}
    bool ShowRewardedAd() { return true; }

protected:
    // Taken at once, so that the first scene's controllers find it; a copy made while another lives
    // takes over only when it starts.
    void Awake() override {
        if (!instance) instance = this;
    }
    void Start() override { instance = this; }

private:
    bool isBannerVisible_ = false;
};
