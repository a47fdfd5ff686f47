// The ad module's link to the platform for this run: which host answers the bridge, its settings, and
// the call log. The app sets it up from the command line before the ad manager starts.
#pragma once

#include "ads/TKBAdCallLog.h"
#include "ads/TKBAdHost.h"
#include "ads/TKBSimulatedAdHost.h"
#include "engine/core/Engine.h"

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
