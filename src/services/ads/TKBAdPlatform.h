// The ad module's link to the platform for this run: which host answers the bridge, its settings, and
// the call log. The app sets it up from the command line before the ad manager starts.
#pragma once

#include "services/ads/TKBAdCallLog.h"
#include "services/ads/TKBAdHost.h"
#include "services/ads/TKBSimulatedAdHost.h"
#include "services/ads/TKBType.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Lifetime.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

class TKBAdPlatform : public engine::EngineService {
public:
    // Jni is the Android host reached through the Java bridge; builds without a JDK have no bridge,
    // and a host of that kind answers as None does. Js is the page's window.GlideMarbleHost, only in
    // the browser build (elsewhere it answers as None does).
    enum class HostKind { None, Simulated, Jni, Js };

    // Whether this build runs in a browser page.
    static constexpr bool kHasJs =
#ifdef __EMSCRIPTEN__
        true;
#else
        false;
#endif

    // Whether this build has the Java bridge.
    static constexpr bool kHasJni =
#ifdef GM_HAVE_JNI
        true;
#else
        false;
#endif

    // Where a desktop run finds the Java host and its SDK object (the player class also declares the
    // native report method). Empty texts keep the JNI host's own defaults: the Java test host that
    // the build compiles.
    struct JniSettings {
        std::string classPath;
        std::string playerClass;
        std::string activityField;
        // Milliseconds the Java test host takes to answer a call; a desktop run lets it answer on its
        // own, as the Android host would, or pausing interstitials would wait for ever. Below 0: the
        // host's own setting (tests that decide when it answers).
        int answerDelayMs = 1000;
    };

    explicit TKBAdPlatform(engine::Engine& engine) : engine_(engine) {}

    // "none", "simulated", "jni" or "js", as the command line writes them.
    static std::optional<HostKind> HostKindFromString(std::string_view name);
    // The class folder of the Java test host in this build's tree.
    static std::string DefaultJniClassPath();

    HostKind hostKind = HostKind::None;
    // Replaces the settings record's channel (the command line's --channel).
    std::optional<TKBType::Channel> channelOverride;
    // TKBInit's once-per-run flag.
    bool managerCreated = false;
    // The started manager, so that the facade need not walk the scene for every request.
    engine::Handle<engine::Component> manager;
    TKBSimulatedAdHost::Options simulated;
    JniSettings jni;
    TKBAdCallLog& callLog() { return callLog_; }

    // The host for a new bridge.
    std::unique_ptr<TKBAdHost> CreateHost();
    // Whether the host CreateHost made last ever reports back: the none host never does, a JNI host
    // only once it reached its SDK object.
    bool HostReports() const { return lastHostReports_; }

private:
    engine::Engine& engine_;
    bool lastHostReports_ = false;
    TKBAdCallLog callLog_;
};
