// Choosing the ad host of the run.
#include "services/ads/TKBAdPlatform.h"

#include "engine/platform/Log.h"

#ifdef GM_HAVE_JNI
#include "services/ads/TKBJniAdHost.h"
#endif
#ifdef __EMSCRIPTEN__
#include "services/ads/TKBJsAdHost.h"
#endif

#ifndef GM_JNI_TEST_CLASSES
// Turns the run's ad settings into the one host object a bridge will call. A host name becomes a
// HostKind, and CreateHost builds the matching host from the public settings. CreateHost also
// records in lastHostReports_ whether that host can answer, so HostReports must be read after it.
// Kinds this build cannot serve end at TKBNoAdHost, so the caller gets a host in every case.
#define GM_JNI_TEST_CLASSES ""
#endif

// Matches exact, lower-case names; nullopt means an unknown name, which a caller can tell apart
// from the valid choice "none".
std::optional<TKBAdPlatform::HostKind> TKBAdPlatform::HostKindFromString(std::string_view name) {
    if (name == "none") return HostKind::None;
    if (name == "simulated") return HostKind::Simulated;
    if (name == "jni") return HostKind::Jni;
    if (name == "js") return HostKind::Js;
    return std::nullopt;
}

std::string TKBAdPlatform::DefaultJniClassPath() { return GM_JNI_TEST_CLASSES; }

std::unique_ptr<TKBAdHost> TKBAdPlatform::CreateHost() {
    // Cleared first, so a kind that falls through to the none host does not keep the previous
    // host's answer.
    lastHostReports_ = false;
    switch (hostKind) {
        case HostKind::Simulated:
            lastHostReports_ = true;
            return std::make_unique<TKBSimulatedAdHost>(engine_, simulated);
        case HostKind::Jni: {
#ifdef GM_HAVE_JNI
            const std::string classPath = jni.classPath.empty() ? DefaultJniClassPath() : jni.classPath;
            if (!TKBJniAdHost::StartDesktopVm(classPath))
                engine::Log::ErrorF("ads: the Java virtual machine did not start (class path '{}')", classPath);
            TKBJniAdHost::Options options;
            // One setting fills both class options, so the player and message classes cannot
            // differ here.
            if (!jni.playerClass.empty()) options.playerClass = options.messageClass = jni.playerClass;
            if (!jni.activityField.empty()) options.activityField = jni.activityField;
            auto host = std::make_unique<TKBJniAdHost>(engine_, options);
            // A failed start above is only logged; the connection decides what HostReports says.
            lastHostReports_ = host->Connected();
            if (host->Connected() && jni.answerDelayMs >= 0)
                host->activity().Call<void(int)>("setAnswerDelayMs", jni.answerDelayMs);
            return host;
#else
            engine::Log::Error("ads: this build has no Java bridge; the jni ad host answers as none");
            break;
#endif
        }
        case HostKind::Js: {
#ifdef __EMSCRIPTEN__
            auto host = std::make_unique<TKBJsAdHost>(engine_);
            lastHostReports_ = host->Connected();
            return host;
#else
            engine::Log::Error("ads: the js ad host is the browser page's; here it answers as none");
            break;
#endif
        }
        case HostKind::None: break;
    }
    return std::make_unique<TKBNoAdHost>();
}
