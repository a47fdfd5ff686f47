// The same session of the OPPO configuration on the simulated host and on the JNI host with the Java
// test host answering alike: the bridge's call and report log and the game's outcomes must match.
#include "JniTestSupport.h"

#include <gmock/gmock.h>

#include <fmt/format.h>

#include <nlohmann/json.hpp>

namespace {

enum class Host { Simulated, Jni };

std::vector<std::string> Session(Host kind) {
    engine::LogCapture log;
    engine::Engine engine;
    engine::ManualClock clock(engine, 1.0 / 60.0);
    engine.Service<engine::AssetLoader>().Configure(GM_ASSET_DIR, std::nullopt);
    auto& platform = engine.Service<TKBAdPlatform>();
    platform.hostKind = kind == Host::Simulated ? TKBAdPlatform::HostKind::Simulated : TKBAdPlatform::HostKind::None;
    // Answers within the frame of the call, and every second show failing, on both hosts.
    platform.simulated = {.answerSeconds = 0, .readySeconds = 0, .failShare = 0.5};
    auto* bridge = engine.CreateObject("TKBAdBridge")->AddComponent<TKBBridge>();
    TKBJniAdHost* jni = nullptr;
    if (kind == Host::Jni) {
        auto host = std::make_unique<TKBJniAdHost>(engine, TKBJniAdHost::Options{});
        jni = host.get();
        jni->activity().Call<void()>("reset");
        jni->activity().Call<void(int)>("setFailPercent", 50);
        bridge->SetHost(std::move(host), jni->Connected());
    }
    auto* manager = engine.CreateObject("TKBVessaAdMananger")->AddComponent<TKBAdManager::TKBVessaAdManager>();
    TKBVessaAdEditor settings = TKBVessaAdEditor::Load();
    settings.channel = TKBType::Channel::OPPO;
    manager->ApplySettings(settings);
    manager->AttachBridge(bridge);
    manager->InitAdParam(LoadAdRecords(manager->channel));

    std::vector<std::string> outcomes;
    auto note = [&](const std::string& what) {
        outcomes.push_back(fmt::format("frame {} {} scale {}", engine.time().frameCount, what, engine.timeScale()));
    };
    // The Java side answers between frames, as the simulated host's end-of-frame hand-over does.
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            const float before = engine.timeScale();
            clock.Step();
            if (jni != nullptr) jni->activity().Call<void()>("flush");
            if (engine.timeScale() != before) note("time scale changed");
        }
    };
    frames(2);
    for (int round = 0; round < 5; ++round) {
        manager->ShowAD("ins", [&] { note("ins closed"); });
        frames(3);
        manager->ShowAD("video", [&] { note("video rewarded"); });
        frames(3);
        manager->ShowAD("cp", [&] { note("cp closed"); });
        frames(3);
        manager->ShowAD("sp", [&] { note("sp closed"); });
        frames(90);
        frames(61 * 60);
    }

    // Reports compared by their members; member order and the free-text message are the host's own.
    std::vector<std::string> lines;
    for (const auto& line : platform.callLog().Lines()) {
        const auto brace = line.find('{');
        if (line.find(" report ") == std::string::npos || brace == std::string::npos) {
            lines.push_back(line);
            continue;
        }
        auto report = nlohmann::json::parse(line.substr(brace), nullptr, false);
        if (report.is_object()) report["msg"] = "";
        lines.push_back(line.substr(0, brace) + report.dump());
    }
    lines.insert(lines.end(), outcomes.begin(), outcomes.end());
    return lines;
}

TEST(HostParity, TheJniHostDrivesTheManagerExactlyAsTheSimulatedHost) {
    const auto simulated = Session(Host::Simulated);
    const auto jni = Session(Host::Jni);
    EXPECT_THAT(jni, ::testing::ElementsAreArray(simulated));
    // The session is not empty of the things compared.
    auto has = [&](std::string_view part) {
        return std::count_if(jni.begin(), jni.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
    };
    EXPECT_GT(has("call showInterstitialAd"), 0);
    EXPECT_GT(has("report onAdFailed"), 0);
    EXPECT_GT(has("report onAdComplete"), 0);
    EXPECT_GT(has("video rewarded"), 0);
    EXPECT_GT(has("ins closed"), 0);
}

}  // namespace
