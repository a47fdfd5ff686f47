// Choosing the ad host of the run.
#include "ads/TKBAdPlatform.h"

// Turns the command line's host name into a kind, giving nothing for an unknown name, and builds
// the host for the stored kind, by default the none host.
std::optional<TKBAdPlatform::HostKind> TKBAdPlatform::HostKindFromString(std::string_view name) {
    if (name == "none") return HostKind::None;
    if (name == "simulated") return HostKind::Simulated;
    return std::nullopt;
}

std::unique_ptr<TKBAdHost> TKBAdPlatform::CreateHost() {
    switch (hostKind) {
        case HostKind::Simulated: return std::make_unique<TKBSimulatedAdHost>(engine_, simulated);
        case HostKind::None: break;
    }
    return std::make_unique<TKBNoAdHost>();
}
