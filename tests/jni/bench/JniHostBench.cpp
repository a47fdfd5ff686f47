// Costs of the JNI host: one show call into Java, and one report from a Java thread to its handler on
// the main thread.
#include "services/ads/TKBBridge.h"
#include "services/ads/TKBJniAdHost.h"
#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/platform/java/JavaVm.h"
#include "engine/time/Clock.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

bool StartJvm() {
    static const bool started = [] {
        engine::java::VmOptions options;
        options.classPath = {GM_JNI_CLASSES};
        options.options = {"-Xrs"};
        return engine::java::StartVm(options) != nullptr;
    }();
    return started;
}

struct Rig {
    engine::LogCapture log;
    engine::Engine engine;
    engine::ManualClock clock{engine};
    TKBBridge* bridge = nullptr;
    TKBJniAdHost* host = nullptr;

    Rig() {
        bridge = engine.CreateObject("TKBAdBridge")->AddComponent<TKBBridge>();
        auto owned = std::make_unique<TKBJniAdHost>(engine, TKBJniAdHost::Options{});
        host = owned.get();
        host->activity().Call<void()>("reset");
        host->activity().Call<void(bool)>("setRecording", false);
        bridge->SetHost(std::move(owned), host->Connected());
    }
};

void BM_ShowCallIntoJava(benchmark::State& state) {
    if (!StartJvm()) return state.SkipWithError("no Java virtual machine");
    Rig rig;
    int param = 0;
    for (auto _ : state) rig.host->showBanner(++param);
}
BENCHMARK(BM_ShowCallIntoJava);

void BM_ReportFromJavaThreadToMainThreadHandler(benchmark::State& state) {
    if (!StartJvm()) return state.SkipWithError("no Java virtual machine");
    Rig rig;
    rig.bridge->InitRewardVideo("bench", "", 7, 0);
    rig.host->activity().Call<void()>("flush");
    rig.clock.Step();
    int delivered = 0;
    rig.bridge->IsRewardAdAvaliable.Add([&delivered](const std::string&) { ++delivered; });
    for (auto _ : state) {
        state.PauseTiming();
        rig.host->initRewardVideo("bench", "", 7, 0);  // the Java side now holds one ready report
        state.ResumeTiming();
        rig.host->activity().Call<void()>("flush");  // sent from the Java sender thread
        rig.clock.Step();                             // and handled in the next frame
    }
    if (delivered != static_cast<int>(state.iterations())) state.SkipWithError("a report missed its frame");
}
BENCHMARK(BM_ReportFromJavaThreadToMainThreadHandler);

}  // namespace
