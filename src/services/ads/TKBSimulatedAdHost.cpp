// The desktop stand-in host: pending reports are handed to the engine once their real-time delay is over.
#include "services/ads/TKBSimulatedAdHost.h"

#include "services/ads/TKBTestAds.h"
#include "engine/core/Engine.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Imitates the ad host by sending JSON reports to the engine's "SDKManager" object. Init remembers
// which kind of unit each param stands for, and Show checks that record before it decides between
// failure, an imitation on the test display and a delayed report. Delayed reports wait in the
// shared State until the end-of-frame hook flushes them, while the display's reports are posted
// straight from its finish callback. Hook and callback hold State weakly, so neither acts once the
// host is gone. A show therefore needs an earlier init of the same kind and param.
double Clamp(double v, double lo, double hi, double fallback) { return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback; }

}  // namespace

struct TKBSimulatedAdHost::State {
    struct Report {
        // A point on the engine's unscaled clock, so reports still fall due while game time is
        // stopped.
        double due;
        std::string handler;
        std::string message;
    };
    // Not owned: the engine has to outlive every use of this state.
    engine::Engine* engine;
    std::vector<Report> pending;

    // Moves the due reports to the front, posts them and erases them, leaving the rest for a later
    // frame. With reports due at 1.0, 3.0 and 1.5 and the clock at 2.0, the first and third go out
    // in that order and a frame is requested in 1.0 s.
    void Flush() {
        const double now = engine->time().unscaledTime;
        // Stable: two reports due in the same frame arrive in the order they were made.
        auto due = std::stable_partition(pending.begin(), pending.end(), [now](const Report& r) { return r.due <= now; });
        for (auto it = pending.begin(); it != due; ++it) engine->PostMessage("SDKManager", it->handler, it->message);
        pending.erase(pending.begin(), due);
        // A window that has nothing else to do must still wake for the next report.
        double soonest = std::numeric_limits<double>::infinity();
        for (const Report& r : pending) soonest = std::min(soonest, r.due);
        // With nothing pending, soonest is still infinity and must not be passed on.
        if (!pending.empty()) engine->RequestFrameIn(soonest - now);
    }
};

TKBSimulatedAdHost::TKBSimulatedAdHost(engine::Engine& engine, Options options)
    : options_(options), state_(std::make_shared<State>(State{&engine, {}})) {
    // Bad values are replaced rather than refused: -2 becomes 0 and 5000 becomes 3600, while NaN
    // or infinity gives the last argument, here 1.
    options_.answerSeconds = Clamp(options_.answerSeconds, 0, 3600, 1);
    options_.readySeconds = Clamp(options_.readySeconds, 0, 3600, 0.5);
    options_.failShare = Clamp(options_.failShare, 0, 1, 0);
    options_.videoSeconds = Clamp(options_.videoSeconds, 0, 3600, 5);
    // The hook stays registered with the engine, so it must not keep the state alive or capture
    // this; after the host is destroyed, lock() gives null and the hook does nothing.
    std::weak_ptr<State> weak = state_;
    engine.AddPhaseHook(engine::Phase::EndOfFrame, [weak] {
        if (auto s = weak.lock()) s->Flush();
    });
}

TKBSimulatedAdHost::~TKBSimulatedAdHost() = default;

size_t TKBSimulatedAdHost::PendingReports() const { return state_->pending.size(); }

// The param travels as a string inside the JSON, as it does in the reports built by Present.
// Nothing is sent from here, even with a delay of 0: the report waits for the next Flush.
void TKBSimulatedAdHost::Schedule(double delaySeconds, const char* handler, const char* code, int param, const char* msg) {
    nlohmann::json report{{"type", code}, {"param", std::to_string(param)}, {"msg", msg}};
    state_->pending.push_back({state_->engine->time().unscaledTime + delaySeconds, handler, report.dump()});
    state_->engine->RequestFrameIn(delaySeconds);  // made between frames, it is not flushed before the wait
}

// Fails a show whenever the running total shows_ * failShare passes a whole number. With 0.25,
// shows 1 to 3 stay below 1 and pass, and show 4 reaches 1 and fails; a share of 0 fails none and
// a share of 1 fails each. The result depends only on the count, so calling this twice for one
// show would shift the pattern.
bool TKBSimulatedAdHost::NextShowFails() {
    ++shows_;
    const double s = options_.failShare;
    return std::floor(static_cast<double>(shows_) * s) > std::floor(static_cast<double>(shows_ - 1) * s);
}

void TKBSimulatedAdHost::Init(Unit unit, int param) {
    // One kind per param: a later init with the same param replaces the earlier one, and shows of
    // the earlier kind then fail as not loaded.
    units_[param] = unit;
    // Only the rewarded kinds get a ready report; its code is the one their show reports carry
    // too.
    if (unit == Unit::Reward || unit == Unit::WaterFallReward) {
        Schedule(options_.readySeconds, "onAdReady", unit == Unit::Reward ? "40" : "140", param, "loaded");
    }
}

void TKBSimulatedAdHost::Show(Unit unit, int param, const char* code, const char* doneHandler) {
    auto known = units_.find(param);
    const bool loaded = known != units_.end() && known->second == unit;
    // Tested before NextShowFails, so a show of an unknown unit does not use up a place in the
    // failure pattern.
    if (!loaded) {
        Schedule(0, "onAdFailed", code, param, "no such ad unit");
        return;
    }
    if (NextShowFails()) {
        Schedule(options_.answerSeconds, "onAdFailed", code, param, "no fill");
        return;
    }
    // The display reports the end itself; the timed report below is only for runs without one,
    // otherwise a show would be answered twice.
    if (Present(unit, param, code, doneHandler)) return;
    Schedule(options_.answerSeconds, doneHandler, code, param, "simulated");
}

bool TKBSimulatedAdHost::Present(Unit unit, int param, const char* code, const char* doneHandler) {
    TKBTestAds* display = state_->engine->FindComponent<TKBTestAds>(true);
    if (display == nullptr) return false;
    std::weak_ptr<State> weak = state_;
    const bool reward = unit == Unit::Reward || unit == Unit::WaterFallReward;
    // Runs after this call has returned, so it owns string copies of code and doneHandler instead
    // of keeping the caller's pointers. An interstitial gives doneHandler for either outcome; a
    // rewarded video does so only for Completed.
    auto finish = [weak, reward, code = std::string(code), done = std::string(doneHandler), param](TKBTestAds::Outcome outcome) {
        auto s = weak.lock();
        if (!s) return;
        // A video closed before its end is not watched: the host reports it as failed, with no reward.
        const bool failed = reward && outcome != TKBTestAds::Outcome::Completed;
        nlohmann::json report{{"type", code}, {"param", std::to_string(param)}, {"msg", failed ? "closed early" : "simulated"}};
        s->engine->PostMessage("SDKManager", failed ? "onAdFailed" : done, report.dump());
    };
    if (reward) display->PresentRewardedVideo(param, options_.videoSeconds, std::move(finish));
    else display->PresentInterstitial(param, options_.answerSeconds, std::move(finish));
    return true;
}

namespace {

// Looked up anew for each call, so a display created or destroyed later is noticed; callers do
// nothing when it is null.
TKBTestAds* Display(engine::Engine& engine) { return engine.FindComponent<TKBTestAds>(true); }

}  // namespace

void TKBSimulatedAdHost::showBanner(int) {
    if (auto* d = Display(*state_->engine)) d->ShowNativeBanner();
}
void TKBSimulatedAdHost::closeBanner(int) {
    if (auto* d = Display(*state_->engine)) d->CloseNativeBanner();
}
// The native and waterfall variants share the display's single banner, so closing one variant
// hides what another has shown.
void TKBSimulatedAdHost::showNativeBanner(int param) { showBanner(param); }
void TKBSimulatedAdHost::closeNativeBanner(int param) { closeBanner(param); }
void TKBSimulatedAdHost::showWaterFallBannerAd(int param) { showBanner(param); }
void TKBSimulatedAdHost::closeWaterFallBannerAd(int param) { closeBanner(param); }
void TKBSimulatedAdHost::showNativePatch(int) {
    if (auto* d = Display(*state_->engine)) d->ShowNativePatch();
}
void TKBSimulatedAdHost::closeNativePatch(int) {
    if (auto* d = Display(*state_->engine)) d->CloseNativePatch();
}
void TKBSimulatedAdHost::showWaterFallPatchAd(int param) { showNativePatch(param); }
void TKBSimulatedAdHost::closeWaterFallPatchAd(int param) { closeNativePatch(param); }

// Units recorded as Other match none of the kinds passed to Show, so they never produce a close,
// completion or failure report.
void TKBSimulatedAdHost::initBanner(const std::string&, const std::string&, int param, int) { Init(Unit::Other, param); }
void TKBSimulatedAdHost::initInterstitialAd(const std::string&, const std::string&, int param, int) {
    Init(Unit::Interstitial, param);
}
void TKBSimulatedAdHost::initRewardVideo(const std::string&, const std::string&, int param, int) { Init(Unit::Reward, param); }
void TKBSimulatedAdHost::initNativeBanner(const std::string&, const std::string&, int param, int) { Init(Unit::Other, param); }
void TKBSimulatedAdHost::initNativeInterstitialAd(const std::string&, const std::string&, int param, int) {
    Init(Unit::NativeInterstitial, param);
}
void TKBSimulatedAdHost::initNativePatch(const std::string&, const std::string&, int param, int) { Init(Unit::Other, param); }
void TKBSimulatedAdHost::initSpecAd(const std::string&, const std::string&, int param, int) { Init(Unit::Other, param); }
void TKBSimulatedAdHost::initFullVideo(const std::string&, const std::string&, int param, int) { Init(Unit::Other, param); }
void TKBSimulatedAdHost::initWaterFallBannerAd(const std::string&, const std::string&, int param, int) {
    Init(Unit::Other, param);
}
void TKBSimulatedAdHost::initWaterFallInterstitialAd(const std::string&, const std::string&, int param, int) {
    Init(Unit::WaterFallInterstitial, param);
}
void TKBSimulatedAdHost::initWaterFallFloatIconAd(const std::string&, const std::string&, int param, int) {
    Init(Unit::Other, param);
}
void TKBSimulatedAdHost::initWaterFallRewardAd(const std::string&, const std::string&, int param, int) {
    Init(Unit::WaterFallReward, param);
}
void TKBSimulatedAdHost::initWaterFallPatchAd(const std::string&, const std::string&, int param, int) {
    Init(Unit::Other, param);
}

// The code comes back as the report's "type", and the handler name decides whether the show ends
// as a close or, for rewarded kinds, as a completion.
void TKBSimulatedAdHost::showInterstitialAd(int param) { Show(Unit::Interstitial, param, "30", "onAdClose"); }
void TKBSimulatedAdHost::showNativeInterstitialAd(int param) { Show(Unit::NativeInterstitial, param, "61", "onAdClose"); }
void TKBSimulatedAdHost::showWaterFallInterstitialAd(int param) {
    Show(Unit::WaterFallInterstitial, param, "120", "onAdClose");
}
void TKBSimulatedAdHost::showRewardVideo(int param) { Show(Unit::Reward, param, "40", "onAdComplete"); }
void TKBSimulatedAdHost::showWaterFallRewardAd(int param) { Show(Unit::WaterFallReward, param, "140", "onAdComplete"); }

// For example, which 1 and type 3 give "test-waterfall-openid-3".
std::string TKBSimulatedAdHost::getWaterFallSetting(int which, int type) {
    return (which == 0 ? "test-waterfall-adid-" : "test-waterfall-openid-") + std::to_string(type);
}
