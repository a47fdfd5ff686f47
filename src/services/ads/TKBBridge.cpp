// Host calls with their argument lists, and the handling of the host's reports.
#include "services/ads/TKBBridge.h"

#include "services/ads/TKBAdPlatform.h"
#include "services/ads/TKBGlobal.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <vector>

namespace {

// Carries ad operations to the host and turns its JSON reports into events. An operation first
// notes its unit number in knownUnits_ and the call log, then calls the host if there is one.
// Reports to the ready, close, failed and complete handlers pass through Read, which drops those
// that cannot be parsed or name a unit never passed out. The type code then picks the event, while
// isRequestReward and isComplete carry a rewarded video's state from one report to the next.
// Banner calls and reports also update AdmobController.
std::optional<int> DecimalIdentity(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be a number that fits an int: "12" gives 12, while "12a" stops before
    // its end and a value beyond int sets ec, so both give nullopt.
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

}  // namespace

// Ties each message name to its handler. The names are what the host sends as text, so renaming a
// method must leave its string as it is.
TKBBridge::TKBBridge() {
    AnswerMessage("onAdReady", [this](const std::string& m) { onAdReady(m); });
    AnswerMessage("onAdClose", [this](const std::string& m) { onAdClose(m); });
    AnswerMessage("onAdFailed", [this](const std::string& m) { onAdFailed(m); });
    AnswerMessage("onAdComplete", [this](const std::string& m) { onAdComplete(m); });
    AnswerMessage("onAdShow", [this](const std::string& m) { onAdShow(m); });
    AnswerMessage("onAdClick", [this](const std::string& m) { onAdClick(m); });
}

TKBBridge::~TKBBridge() = default;

void TKBBridge::Awake() {
    // Named first, so that reports find the bridge even while it is being set up.
    gameObject()->SetName("SDKManager");
    // Looks through the whole scene for a bridge that has finished waking; if one exists, this
    // object goes and the earlier bridge keeps its host and known units.
    for (const auto& root : engine().roots()) {
        std::vector<TKBBridge*> bridges;
        root->GetComponentsInChildren(bridges, true);
        for (TKBBridge* other : bridges) {
            if (other != this && other->isLoad) {
                engine().Destroy(gameObject());
                return;
            }
        }
    }
    // A host given through SetHost before waking stays, and the platform is not asked for another.
    if (!hostChosen_) {
        auto& platform = engine().Service<TKBAdPlatform>();
        // HostReports answers for the host just made, so it is asked only after CreateHost.
        auto host = platform.CreateHost();
        SetHost(std::move(host), platform.HostReports());
    }
    // Set only once the host is in place, because the search above takes a bridge with this flag
    // as the one to keep.
    isLoad = true;
    if (gameObject()->parent() == nullptr) gameObject()->DontDestroyOnLoad();
}

// Replacing a host destroys the old one. knownUnits_ is kept, so units announced to the earlier
// host are still accepted in reports. A null host counts as chosen too, but HostReports then
// answers false.
void TKBBridge::SetHost(std::unique_ptr<TKBAdHost> host, bool reports) {
    host_ = std::move(host);
    hostReports_ = reports;
    hostChosen_ = true;
}

// Null while the bridge sits on no game object, so callers test the result before logging. The log
// belongs to the platform service and not to the bridge.
TKBAdCallLog* TKBBridge::CallLog() const {
    if (gameObject() == nullptr) return nullptr;
    return &engine().Service<TKBAdPlatform>().callLog();
}

double TKBBridge::Now() const { return gameObject() ? engine().time().unscaledTime : 0.0; }

// The unit is noted even when there is no log. Callers run this before the host call, so a host
// that reports from inside that call already finds its unit known; the other way round, Read would
// drop the report.
void TKBBridge::LogCall(std::string_view method, int param) {
    knownUnits_.insert(param);
    if (auto* log = CallLog()) log->Call(Now(), method, {param});
}

void TKBBridge::LogInit(std::string_view method, const std::string& adId, const std::string& openId, int param, int limit) {
    knownUnits_.insert(param);
    if (auto* log = CallLog()) log->Call(Now(), method, {adId, openId, param, limit});
}

// --- calls --------------------------------------------------------------------------------------------

#define GM_TKB_INIT(Op, hostMethod)                                                                    \
    void TKBBridge::Op(const std::string& adId, const std::string& openId, int param, int limit) {     \
        LogInit(#hostMethod, adId, openId, param, limit);                                            \
        if (host_) host_->hostMethod(adId, openId, param, limit);                                     \
    }
// The open id is fixed by the macro's third argument instead of the caller. Holding it in a local
// gives the log and the host the same text, and the host still gets the four arguments of the
// plain init calls.
#define GM_TKB_FALLS_INIT(Op, hostMethod, openIdText)                                                  \
    void TKBBridge::Op(const std::string& adId, int param, int limit) {                                \
        const std::string openId = openIdText;                                                        \
        LogInit(#hostMethod, adId, openId, param, limit);                                            \
        if (host_) host_->hostMethod(adId, openId, param, limit);                                     \
    }
// Serves show and close operations alike. ShowSpecAd(7), for example, logs "showSpecAd" with 7 and
// then calls host_->showSpecAd(7).
#define GM_TKB_SHOW(Op, hostMethod)                                                                    \
    void TKBBridge::Op(int param) {                                                                    \
        LogCall(#hostMethod, param);                                                                   \
        if (host_) host_->hostMethod(param);                                                           \
    }

// The second macro argument is both the host method called and, as text, the name logged, so the
// two cannot drift apart. A new operation also needs its declaration in the header.
GM_TKB_INIT(InitBanner, initBanner)
GM_TKB_INIT(InitInterstitialAd, initInterstitialAd)
GM_TKB_INIT(InitRewardVideo, initRewardVideo)
GM_TKB_INIT(InitNativeBanner, initNativeBanner)
GM_TKB_INIT(InitNativeInterstitialAd, initNativeInterstitialAd)
GM_TKB_INIT(InitNativePatch, initNativePatch)
GM_TKB_INIT(InitSpecAd, initSpecAd)
GM_TKB_INIT(InitFullVideo, initFullVideo)
// Waterfall units are configured on the host side and take no open id.
GM_TKB_FALLS_INIT(InitFallsBanner, initWaterFallBannerAd, "")
GM_TKB_FALLS_INIT(InitFallsInterstitial, initWaterFallInterstitialAd, "")
GM_TKB_FALLS_INIT(InitFallsFloatIconAd, initWaterFallFloatIconAd, "")
GM_TKB_FALLS_INIT(InitFallsRewardVideo, initWaterFallRewardAd, "")
// The host's patch waterfall expects this fixed placement code in the open-id slot.
GM_TKB_FALLS_INIT(InitFallsPatch, initWaterFallPatchAd, "16659")

// The banner calls also tell the scene controllers whether a banner lies over the screen's bottom.
#define GM_TKB_BANNER(Op, hostMethod, shown)                                                          \
    void TKBBridge::Op(int param) {                                                                    \
        LogCall(#hostMethod, param);                                                                   \
        if (host_) host_->hostMethod(param);                                                           \
        SetBannerShown(shown);                                                                         \
    }

GM_TKB_BANNER(ShowBanner, showBanner, true)
GM_TKB_BANNER(CloseBanner, closeBanner, false)
GM_TKB_BANNER(ShowNativeBanner, showNativeBanner, true)
GM_TKB_BANNER(CloseNativeBanner, closeNativeBanner, false)
GM_TKB_BANNER(ShowFallsBanner, showWaterFallBannerAd, true)
GM_TKB_SHOW(ShowInterstitialAd, showInterstitialAd)
GM_TKB_SHOW(ShowNativePatch, showNativePatch)
GM_TKB_SHOW(CloseNativePatch, closeNativePatch)
GM_TKB_SHOW(ShowNativeInterstitialAd, showNativeInterstitialAd)
GM_TKB_SHOW(CloseNativeInterstitialAd, closeNativeInterstitialAd)
GM_TKB_SHOW(ShowSpecAd, showSpecAd)
GM_TKB_SHOW(ShowFullVideo, showFullVideo)
GM_TKB_SHOW(ShowFallsInterstitial, showWaterFallInterstitialAd)
GM_TKB_SHOW(ShowFallsRewardVideo, showWaterFallRewardAd)
GM_TKB_SHOW(ShowFallsIcon, showWaterFallFloatIconAd)
GM_TKB_SHOW(CloseFallsIcon, closeWaterFallFloatIconAd)
GM_TKB_SHOW(ShowFallsPatch, showWaterFallPatchAd)
GM_TKB_SHOW(CloseFallsPatch, closeWaterFallPatchAd)

#undef GM_TKB_INIT
#undef GM_TKB_FALLS_INIT
#undef GM_TKB_SHOW
#undef GM_TKB_BANNER

void TKBBridge::ShowRewardVideo(int param) {
    // Raised before the host is called: a failure reported from inside the call would otherwise
    // look like background loading and be dropped by onAdFailed.
    isRequestReward = true;
    LogCall("showRewardVideo", param);
    if (host_) host_->showRewardVideo(param);
}

// Does what the banner macro does for a close, written out because of its extra log line.
void TKBBridge::CloseFallsBanner(int param) {
    engine::Log::Info("关闭banner");
    LogCall("closeWaterFallBannerAd", param);
    if (host_) host_->closeWaterFallBannerAd(param);
    SetBannerShown(false);
}

void TKBBridge::SetBannerShown(bool shown) {
    // Only a host that answers draws a banner: with none, a show puts nothing on the screen.
    const bool visible = shown && HostReports();
    // There may be no controller, in which case the change is skipped. Comparing first avoids
    // setting a value it already has.
    AdmobController* ads = AdmobController::instance.get();
    if (ads != nullptr && ads->IsBannerVisible() != visible) ads->SetIsBannerVisible(visible);
}

// Concerns no ad unit, so it goes straight to the log and leaves knownUnits_ alone.
void TKBBridge::OnQuitGame() {
    if (auto* log = CallLog()) log->Call(Now(), "onQuitGame", {});
    if (host_) host_->onQuitGame();
}

void TKBBridge::MoreGame() {
    // 3 selects the host's page of the maker's other games.
    if (auto* log = CallLog()) log->Call(Now(), "jump", {3});
    if (host_) host_->jump(3);
}

// Asks the host twice with the same type: selector 0 fetches the ad id and selector 1 the open id.
// Each question is logged before it is put. Without a host both texts stay empty.
TKBBridge::param TKBBridge::getWaterFallSetting(int type) {
    param result;
    if (auto* log = CallLog()) log->Call(Now(), "getWaterFallSetting", {0, type});
    if (host_) result.adid = host_->getWaterFallSetting(0, type);
    if (auto* log = CallLog()) log->Call(Now(), "getWaterFallSetting", {1, type});
    if (host_) result.openid = host_->getWaterFallSetting(1, type);
    return result;
}

// --- reports ------------------------------------------------------------------------------------------

std::optional<CallBackInfo> TKBBridge::ParseCallBackInfo(std::string_view message, std::string* problem) {
    // The reasons are fixed texts, never parts of the message, because Read hands them to WarnOnce
    // as the kind that is warned about once.
    auto fail = [problem](const char* why) -> std::optional<CallBackInfo> {
        if (problem) *problem = why;
        return std::nullopt;
    };
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // line tests.
    auto doc = nlohmann::json::parse(message.begin(), message.end(), nullptr, false);
    if (doc.is_discarded()) return fail("not JSON");
    if (!doc.is_object()) return fail("not a JSON object");
    // Does not convert: {"type":40,"param":"7"} fails with "no text member type", since 40 is a
    // number there and not a text.
    auto text = [&doc](const char* name) -> std::optional<std::string> {
        auto it = doc.find(name);
        if (it == doc.end() || !it->is_string()) return std::nullopt;
        return it->get<std::string>();
    };
    CallBackInfo info;
    auto type = text("type");
    if (!type) return fail("no text member type");
    auto param = text("param");
    if (!param) return fail("no text member param");
    info.type = std::move(*type);
    info.param = std::move(*param);
    // Unlike the other two, msg is optional; when it is missing or not a text it becomes an empty
    // string.
    info.msg = text("msg").value_or(std::string());
    return info;
}

// Every language other than English gets the Chinese text.
std::string_view TKBBridge::RewardFailText() {
    return engine::Application::systemLanguage() == engine::SystemLanguage::English ? "Advertisement request failed"
                                                                                    : "广告加载失败";
}

// insert reports true only for a kind not seen before, so a host repeating a bad report cannot
// flood the log. The memory lasts as long as the bridge, and the detail is cut to 200 bytes.
void TKBBridge::WarnOnce(const std::string& kind, std::string_view detail) {
    if (warned_.insert(kind).second)
        engine::Log::WarningF("ad report ignored ({}): {}; later reports like it are ignored silently", kind,
                              detail.substr(0, 200));
}

std::optional<CallBackInfo> TKBBridge::Read(std::string_view handler, const std::string& message) {
    // Logged before any check, so the call log also holds the reports that are then rejected.
    if (auto* log = CallLog()) log->Report(Now(), handler, message);
    std::string problem;
    auto info = ParseCallBackInfo(message, &problem);
    if (!info) {
        WarnOnce(problem, message);
        return std::nullopt;
    }
    // Units are compared as numbers, so "7" and "07" both match unit 7, but the events pass on the
    // text as it was received.
    auto identity = DecimalIdentity(info->param);
    if (!identity || knownUnits_.count(*identity) == 0) {
        WarnOnce("unknown param", info->param);
        return std::nullopt;
    }
    return info;
}

void TKBBridge::onAdReady(const std::string& message) {
    auto info = Read("onAdReady", message);
    if (!info) return;
    // Only code 40 announces a ready video; a ready report of another type, 140 included, ends
    // here.
    if (info->type == "40") IsRewardAdAvaliable(info->param);
}

void TKBBridge::onAdClose(const std::string& message) {
    auto info = Read("onAdClose", message);
    if (!info) return;
    const std::string& t = info->type;
    if (t == "60") {
        // Comes before the isComplete test, so the banner is marked hidden even when its close
        // event is held back.
        SetBannerShown(false);
        // A finished rewarded video is followed by the close of the banner the SDK hid for it.
        if (isComplete) {
            // Holds back one close only: after a completed video the first 60 raises nothing, and
            // the next one raises NativeBannerCloseCallBack again.
            isComplete = false;
            return;
        }
        NativeBannerCloseCallBack(info->param);
    } else {
        DispatchClose(t, info->param);
    }
}

void TKBBridge::onAdFailed(const std::string& message) {
    auto info = Read("onAdFailed", message);
    if (!info) return;
    const std::string& t = info->type;
    if (t == "40" || t == "140") {
        // Failures of background loading must not reach the player; only a requested video's does.
        if (!isRequestReward) return;
        // After ShowRewardVideo(7), a failure of type "40" for "7" shows the toast and raises
        // RewardFailCallBack; with the flag then lowered, a repeat of that report returns
        // silently.
        ShowToast(std::string(RewardFailText()));
        RewardFailCallBack(info->param);
        isRequestReward = false;
    } else {
        DispatchClose(t, info->param);
    }
}

// A close and a failure end a shown ad the same way: its kind's close callback.
void TKBBridge::DispatchClose(const std::string& t, const std::string& param) {
    // Reached from onAdFailed only, as onAdClose handles 60 itself; a failed banner therefore does
    // not consult isComplete. Codes without a branch raise nothing.
    if (t == "60") {
        SetBannerShown(false);
        NativeBannerCloseCallBack(param);
    } else if (t == "80") {
        NativePatchCloseCallBack(param);
    } else if (t == "61" || t == "120") {
        NativeInterstitialCloseCallBack(param);
    } else if (t == "30") {
        InterstitialCloseCallBack(param);
    }
}

void TKBBridge::onAdComplete(const std::string& message) {
    auto info = Read("onAdComplete", message);
    if (!info) return;
    if (info->type == "40" || info->type == "140") {
        // Both flags are settled before the event, so a subscriber that asks for the next video
        // from inside it keeps the request flag it has just raised. isComplete waits for the next
        // close of type 60.
        isComplete = true;
        isRequestReward = false;
        RewardCompleteCallBack(info->param);
    }
}

// Only recorded: the text skips Read, so it is neither parsed nor checked for a known unit.
void TKBBridge::onAdShow(const std::string& message) {
    if (auto* log = CallLog()) log->Report(Now(), "onAdShow", message);
}

void TKBBridge::onAdClick(const std::string& message) {
    if (auto* log = CallLog()) log->Report(Now(), "onAdClick", message);
}
