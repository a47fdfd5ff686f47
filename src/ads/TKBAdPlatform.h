// The ad module's link to the platform for this run: which host answers the bridge, its settings, and
// the call log. The app sets it up from the command line before the ad manager starts.
#pragma once

#include "ads/TKBAdCallLog.h"
#include "ads/TKBAdHost.h"
#include "ads/TKBSimulatedAdHost.h"
#include "ads/TKBType.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Lifetime.h"

#include <memory>
#include <optional>
#include <string_view>

class TKBAdPlatform : public engine::EngineService {
public:
    enum class HostKind { None, Simulated };

    explicit TKBAdPlatform(engine::Engine& engine) : engine_(engine) {}

    // "none" or "simulated", as the command line writes them.
    static std::optional<HostKind> HostKindFromString(std::string_view name);

    HostKind hostKind = HostKind::None;
    // Replaces the settings record's channel (the command line's --channel).
    std::optional<TKBType::Channel> channelOverride;
    // TKBInit's once-per-run flag.
    bool managerCreated = false;
    // The started manager, so that the facade need not walk the scene for every request.
    engine::Handle<engine::Component> manager;
    TKBSimulatedAdHost::Options simulated;
    TKBAdCallLog& callLog() { return callLog_; }

    // The host for a new bridge.
    std::unique_ptr<TKBAdHost> CreateHost();
    // Whether that host ever reports back (the none host never does).
    bool HostReports() const { return hostKind != HostKind::None; }

private:
    engine::Engine& engine_;
    TKBAdCallLog callLog_;
};
