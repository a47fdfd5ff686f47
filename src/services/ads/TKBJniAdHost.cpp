// Host calls through JNI, one Java signature per argument list of the host contract.
#include "services/ads/TKBJniAdHost.h"

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"

#include <nlohmann/json.hpp>

using engine::java::JavaObject;

// Turns each call of the host contract into a Java call on one object, activity_, which the
// constructor reads from a static field. A Java virtual machine must therefore run before
// construction; StartDesktopVm provides one on a desktop. Inits and plain shows are stamped out by
// two macros and go through Init and Show, with no check of the outcome. Shows the game waits for
// go through AnsweredShow, which posts a failure report to "SDKManager" when the Java call fails.
bool TKBJniAdHost::StartDesktopVm(const std::string& classPath) {
    engine::java::VmOptions options;
    options.classPath = {classPath};
    // The game keeps its own handling of Ctrl-C and quit signals.
    options.options = {"-Xrs"};
    return engine::java::StartVm(options) != nullptr;
}

// Returning early leaves activity_ empty and reportsBound_ false, so Connected() is false.
TKBJniAdHost::TKBJniAdHost(engine::Engine& engine, Options options) : engine_(engine), receiver_(engine) {
    if (engine::java::Env() == nullptr) {
        engine::Log::Error("tkb jni host: no Java virtual machine; ad calls do nothing");
        return;
    }
    activity_ = JavaObject::FromStaticField(options.playerClass, options.activityField, options.activityType);
    // Bound even if the host object was not found; Connected() asks for both.
    reportsBound_ = engine::java::RegisterMessageNative(options.messageClass, options.messageMethod);
    if (!activity_) engine::Log::Error("tkb jni host: no host SDK object; ad calls do nothing");
}

TKBJniAdHost::~TKBJniAdHost() = default;

void TKBJniAdHost::Init(const char* method, const std::string& adId, const std::string& openId, int param, int limit) {
    // JNI matches the exact signature, so the Java method must take (String, String, int, int) and
    // return void.
    activity_.Call<void(std::string, std::string, int, int)>(method, adId, openId, param, limit);
}

void TKBJniAdHost::Show(const char* method, int param) { activity_.Call<void(int)>(method, param); }

void TKBJniAdHost::AnsweredShow(const char* method, int param, const char* code) {
    Show(method, param);
    // Must directly follow the Show above, since LastCallFailed() speaks of the latest call on
    // activity_. With no host object no report is made, so the game has to check Connected()
    // before it waits.
    if (!activity_ || !activity_.LastCallFailed()) return;
    // The number travels as text: a failed showRewardVideo(3) gives type "40", param "3" and msg
    // "showRewardVideo failed in the host".
    nlohmann::json report{{"type", code}, {"param", std::to_string(param)}, {"msg", std::string(method) + " failed in the host"}};
    engine_.PostMessage("SDKManager", "onAdFailed", report.dump());
}

// #m makes the C++ method name the Java method name as well, so renaming an override here changes
// which Java method is called.
#define GM_JNI_INIT(m)                                                                                   \
    void TKBJniAdHost::m(const std::string& adId, const std::string& openId, int param, int limit) {    \
        Init(#m, adId, openId, param, limit);                                                            \
    }
#define GM_JNI_SHOW(m) \
    void TKBJniAdHost::m(int param) { Show(#m, param); }

GM_JNI_INIT(initBanner)
GM_JNI_INIT(initInterstitialAd)
GM_JNI_INIT(initRewardVideo)
GM_JNI_INIT(initNativeBanner)
GM_JNI_INIT(initNativeInterstitialAd)
GM_JNI_INIT(initNativePatch)
GM_JNI_INIT(initSpecAd)
GM_JNI_INIT(initFullVideo)
GM_JNI_INIT(initWaterFallBannerAd)
GM_JNI_INIT(initWaterFallInterstitialAd)
GM_JNI_INIT(initWaterFallFloatIconAd)
GM_JNI_INIT(initWaterFallRewardAd)
GM_JNI_INIT(initWaterFallPatchAd)

GM_JNI_SHOW(showBanner)
GM_JNI_SHOW(closeBanner)
GM_JNI_SHOW(showNativeBanner)
GM_JNI_SHOW(closeNativeBanner)
GM_JNI_SHOW(showNativePatch)
GM_JNI_SHOW(closeNativePatch)
GM_JNI_SHOW(closeNativeInterstitialAd)
GM_JNI_SHOW(showSpecAd)
GM_JNI_SHOW(showFullVideo)
GM_JNI_SHOW(showWaterFallBannerAd)
GM_JNI_SHOW(closeWaterFallBannerAd)
GM_JNI_SHOW(showWaterFallFloatIconAd)
GM_JNI_SHOW(closeWaterFallFloatIconAd)
GM_JNI_SHOW(showWaterFallPatchAd)
GM_JNI_SHOW(closeWaterFallPatchAd)
GM_JNI_SHOW(jump)

#undef GM_JNI_INIT
#undef GM_JNI_SHOW

void TKBJniAdHost::showInterstitialAd(int param) { AnsweredShow("showInterstitialAd", param, "30"); }
// The last argument becomes the report's "type"; each of the five answered shows has its own.
void TKBJniAdHost::showRewardVideo(int param) { AnsweredShow("showRewardVideo", param, "40"); }
void TKBJniAdHost::showNativeInterstitialAd(int param) { AnsweredShow("showNativeInterstitialAd", param, "61"); }
void TKBJniAdHost::showWaterFallInterstitialAd(int param) { AnsweredShow("showWaterFallInterstitialAd", param, "120"); }
void TKBJniAdHost::showWaterFallRewardAd(int param) { AnsweredShow("showWaterFallRewardAd", param, "140"); }

void TKBJniAdHost::onQuitGame() { activity_.Call<void()>("onQuitGame"); }

// The one host call with a result: the calling thread waits until Java returns the string.
std::string TKBJniAdHost::getWaterFallSetting(int which, int type) {
    return activity_.Call<std::string(int, int)>("getWaterFallSetting", which, type);
}
