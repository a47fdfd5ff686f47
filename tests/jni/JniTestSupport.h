// The ad manager on the headless engine with the shipped OPPO configuration, its bridge on the JNI
// host, and the Java test host behind it; the test decides when the Java side answers.
#pragma once

#include "services/ads/AdData.h"
#include "services/ads/TKBAdPlatform.h"
#include "services/ads/TKBBridge.h"
#include "services/ads/TKBJniAdHost.h"
#include "services/ads/TKBVessaAdManager.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/time/Clock.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace jnitest {

inline std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// Log lines that contain `part`.
inline int CountContaining(const engine::LogCapture& log, std::string_view part) {
    int n = 0;
    for (const auto& l : log.Lines()) n += l.text.find(part) != std::string::npos ? 1 : 0;
    return n;
}

class OppoOnJni : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    OppoOnJni() : clock(engine, kFrame) {
        engine.Service<engine::AssetLoader>().Configure(GM_ASSET_DIR, std::nullopt);
        bridge = engine.CreateObject("TKBAdBridge")->AddComponent<TKBBridge>();
        auto owned = std::make_unique<TKBJniAdHost>(engine, TKBJniAdHost::Options{});
        host = owned.get();
        if (host->Connected()) JavaHost().Call<void()>("reset");
        bridge->SetHost(std::move(owned), host->Connected());
    }

    // The manager as start-up makes it, on the configuration of `channel`.
    void StartManager(TKBType::Channel channel = TKBType::Channel::OPPO) {
        manager = engine.CreateObject("TKBVessaAdMananger")->AddComponent<TKBAdManager::TKBVessaAdManager>();
        TKBVessaAdEditor settings = TKBVessaAdEditor::Load();
        settings.channel = channel;
        manager->ApplySettings(settings);
        manager->AttachBridge(bridge);
        manager->InitAdParam(LoadAdRecords(manager->channel));
    }

    engine::java::JavaObject& JavaHost() { return host->activity(); }

    // What the Java side received since the last look, one call a line.
    std::vector<std::string> JavaCalls() {
        auto calls = SplitLines(JavaHost().Call<std::string()>("calls"));
        JavaHost().Call<void()>("clearCalls");
        return calls;
    }
    // The Java side sends every answer it holds from its own thread; they take effect next frame.
    void JavaAnswers() { JavaHost().Call<void()>("flush"); }

    int Param(const std::string& key) const { return manager->SearchAdParam(key)->param; }

    engine::LogCapture log;
    engine::Engine engine;
    engine::ManualClock clock;
    TKBBridge* bridge = nullptr;
    TKBJniAdHost* host = nullptr;
    TKBAdManager::TKBVessaAdManager* manager = nullptr;
};

}  // namespace jnitest
