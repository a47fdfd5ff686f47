// Host calls into window.GlideMarbleHost, and its reports back through an exported function.
#include "services/ads/TKBJsAdHost.h"

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"

#include <emscripten.h>
#include <nlohmann/json.hpp>

#include <cstdlib>

namespace {

// Forwards ad calls to the page's window.GlideMarbleHost and posts the page's reports into the
// engine. The init and show methods pass their own names through Init or Show to HostInit or
// HostCall, which look the JavaScript method up by that name, so renaming a C++ method breaks the
// link to the page. AnsweredShow also posts a failure report when the call does not succeed.
// reportsTo is the engine of the host constructed last; the exported function posts through it
// until that engine's host is destroyed.
engine::Engine* reportsTo = nullptr;

// 1: called; 0: the host has no such method; -1: the method threw (logged to the console).
EM_JS(int, HostInit, (const char* method, const char* adId, const char* openId, int param, int limit), {
    const host = window.GlideMarbleHost;
    const name = UTF8ToString(method);
    if (!host || typeof host[name] !== "function") return 0;
    try {
        // Called as a member of host, so `this` inside the page's method is the host object.
        host[name](UTF8ToString(adId), UTF8ToString(openId), param, limit);
        // Means only that the method returned without throwing, not that an ad was loaded or
        // shown.
        return 1;
    } catch (e) {
        console.warn("GlideMarbleHost." + name + " threw: " + e);
        return -1;
    }
});

EM_JS(int, HostCall, (const char* method, int param, int withParam), {
    const host = window.GlideMarbleHost;
    const name = UTF8ToString(method);
    if (!host || typeof host[name] !== "function") return 0;
    try {
        // withParam separates a call without arguments from one that passes 0.
        if (withParam) host[name](param); else host[name]();
        return 1;
    } catch (e) {
        console.warn("GlideMarbleHost." + name + " threw: " + e);
        return -1;
    }
});

// The returned buffer comes from _malloc and belongs to the caller, which must free it. It is
// never empty memory: a missing method or an exception still yields a terminated empty text.
EM_JS(char*, HostSetting, (int which, int type), {
    const host = window.GlideMarbleHost;
    let text = "";
    try {
        if (host && typeof host.getWaterFallSetting === "function") text = String(host.getWaterFallSetting(which, type) ?? "");
    } catch (e) {
        console.warn("GlideMarbleHost.getWaterFallSetting threw: " + e);
    }
    const size = lengthBytesUTF8(text) + 1;
    const out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

EM_JS(int, HostDefined, (), { return window.GlideMarbleHost ? 1 : 0; });

}  // namespace

// What GlideMarble.sendMessage calls; reports for a host that is gone are dropped.
extern "C" EMSCRIPTEN_KEEPALIVE void glide_marble_host_message(const char* objectName, const char* method,
                                                               const char* message) {
    if (reportsTo == nullptr) return;
    // Null pointers become empty texts, since building a std::string from null is undefined.
    reportsTo->PostMessage(objectName != nullptr ? objectName : "", method != nullptr ? method : "",
                           message != nullptr ? message : "");
}

TKBJsAdHost::TKBJsAdHost(engine::Engine& engine) : engine_(engine) {
    // Looked up once: a host the page defines after this point is not used by this object, so the
    // page must set it first.
    connected_ = HostDefined() != 0;
    if (!connected_) engine::Log::Error("tkb js host: the page defines no window.GlideMarbleHost; ad calls do nothing");
    reportsTo = &engine_;
}

TKBJsAdHost::~TKBJsAdHost() {
    // Cleared only while it still points at this engine, so a host made later for another engine
    // keeps receiving its reports.
    if (reportsTo == &engine_) reportsTo = nullptr;
}

void TKBJsAdHost::Init(const char* method, const std::string& adId, const std::string& openId, int param, int limit) {
    if (connected_) HostInit(method, adId.c_str(), openId.c_str(), param, limit);
}

// False for a missing host, a missing method and one that threw alike.
bool TKBJsAdHost::Show(const char* method, int param) { return connected_ && HostCall(method, param, 1) == 1; }

void TKBJsAdHost::AnsweredShow(const char* method, int param, const char* code) {
    // Without a host nothing is posted; a report follows only when the host exists but lacks the
    // method or throws.
    if (!connected_ || Show(method, param)) return;
    // The unit goes out as decimal text, the form the manager's report handlers take.
    // showRewardVideo(7) failing gives type "40", param "7" and msg "showRewardVideo failed in the
    // host".
    nlohmann::json report{{"type", code}, {"param", std::to_string(param)}, {"msg", std::string(method) + " failed in the host"}};
    engine_.PostMessage("SDKManager", "onAdFailed", report.dump());
}

// #m turns the method's name into the text looked up on the host, so one macro argument sets both
// names.
#define GM_JS_INIT(m)                                                                                 \
    void TKBJsAdHost::m(const std::string& adId, const std::string& openId, int param, int limit) {  \
        Init(#m, adId, openId, param, limit);                                                         \
    }
#define GM_JS_SHOW(m) \
    void TKBJsAdHost::m(int param) { Show(#m, param); }

GM_JS_INIT(initBanner)
GM_JS_INIT(initInterstitialAd)
GM_JS_INIT(initRewardVideo)
GM_JS_INIT(initNativeBanner)
GM_JS_INIT(initNativeInterstitialAd)
GM_JS_INIT(initNativePatch)
GM_JS_INIT(initSpecAd)
GM_JS_INIT(initFullVideo)
GM_JS_INIT(initWaterFallBannerAd)
GM_JS_INIT(initWaterFallInterstitialAd)
GM_JS_INIT(initWaterFallFloatIconAd)
GM_JS_INIT(initWaterFallRewardAd)
GM_JS_INIT(initWaterFallPatchAd)

GM_JS_SHOW(showBanner)
GM_JS_SHOW(closeBanner)
GM_JS_SHOW(showNativeBanner)
GM_JS_SHOW(closeNativeBanner)
GM_JS_SHOW(showNativePatch)
GM_JS_SHOW(closeNativePatch)
GM_JS_SHOW(closeNativeInterstitialAd)
GM_JS_SHOW(showSpecAd)
GM_JS_SHOW(showFullVideo)
GM_JS_SHOW(showWaterFallBannerAd)
GM_JS_SHOW(closeWaterFallBannerAd)
GM_JS_SHOW(showWaterFallFloatIconAd)
GM_JS_SHOW(closeWaterFallFloatIconAd)
GM_JS_SHOW(showWaterFallPatchAd)
GM_JS_SHOW(closeWaterFallPatchAd)
GM_JS_SHOW(jump)

#undef GM_JS_INIT
#undef GM_JS_SHOW

void TKBJsAdHost::showInterstitialAd(int param) { AnsweredShow("showInterstitialAd", param, "30"); }
// The last argument becomes the report's type, so each of these answered shows passes its own
// code.
void TKBJsAdHost::showRewardVideo(int param) { AnsweredShow("showRewardVideo", param, "40"); }
void TKBJsAdHost::showNativeInterstitialAd(int param) { AnsweredShow("showNativeInterstitialAd", param, "61"); }
void TKBJsAdHost::showWaterFallInterstitialAd(int param) { AnsweredShow("showWaterFallInterstitialAd", param, "120"); }
void TKBJsAdHost::showWaterFallRewardAd(int param) { AnsweredShow("showWaterFallRewardAd", param, "140"); }

void TKBJsAdHost::onQuitGame() {
    // The 0 for param is not sent, because withParam is 0 too.
    if (connected_) HostCall("onQuitGame", 0, 0);
}

std::string TKBJsAdHost::getWaterFallSetting(int which, int type) {
    if (!connected_) return {};
    char* text = HostSetting(which, type);
    // Copies the text before the buffer is freed.
    std::string out = text;
    std::free(text);
    return out;
}
