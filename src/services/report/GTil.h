// The remote report fetch: one HTTPS GET whose reply may carry a report identifier to keep.
#pragma once

#include "engine/routine/Routine.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Component;
}

class GTil {
public:
    static constexpr const char* kPath = "/v2games/glide_marble_analytic.txt";
    static constexpr const char* kHostSetting = "reportHost";
    static constexpr const char* kReportIdKey = "ri";

    // The address for a host ("example.com" or "example.com:8443"); none for an empty host, and
    // (with one error line) for one that is no plain host name with an optional port.
    static std::optional<std::string> ReportUrl(std::string_view host);
    // Starts the fetch on `component`, ending with it, when the settings name a host; without one
    // nothing is fetched.
    static void Init(engine::Component* component);
    // The fetch itself. Every failure ends it without a word and leaves the stored identifier alone.
    static engine::Routine PushInfo(std::string url);
};
