// The remote report fetch: the address from the settings, the GET, and the identifier it stores.
#include "services/report/GTil.h"

#include "engine/core/Component.h"
#include "engine/platform/Log.h"
#include "engine/platform/WebRequest.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/routine/RoutineRunner.h"
#include "services/playerdata/GameSettings.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <memory>

std::optional<std::string> GTil::ReportUrl(std::string_view host) {
    if (host.empty()) return std::nullopt;
    // Only a host and a port: anything that could move the request elsewhere (a path, user info,
    // a query) or break the address is refused.
    const bool plain = host.size() <= 253 && std::all_of(host.begin(), host.end(), [](char c) {
                           const auto u = static_cast<unsigned char>(c);
                           return std::isalnum(u) || c == '.' || c == '-' || c == ':' || c == '[' || c == ']';
                       });
    if (!plain) {
        engine::Log::ErrorF("report fetch: the setting \"{}\" is no host name; nothing is fetched", kHostSetting);
        return std::nullopt;
    }
    return "https://" + std::string(host) + kPath;
}

void GTil::Init(engine::Component* component) {
    const auto url = ReportUrl(GameSettings::GetString(kHostSetting, ""));
    if (!url || component == nullptr) return;
    engine::StartRoutine(component, PushInfo(*url));
}

engine::Routine GTil::PushInfo(std::string url) {
    const std::shared_ptr<engine::WebRequest> request = engine::WebRequests::Get(std::move(url));
    while (!request->isDone()) co_await engine::NextFrame{};
    if (!request->error().empty() || request->text().empty()) co_return;
    const auto reply = nlohmann::json::parse(request->text(), nullptr, false);
    if (!reply.is_object()) co_return;
    const auto id = reply.find("reportId");
    if (id == reply.end()) co_return;
    if (id->is_string())
        engine::PlayerPrefs::SetString(kReportIdKey, id->get<std::string>());
    else if (id->is_number() || id->is_boolean())
        engine::PlayerPrefs::SetString(kReportIdKey, id->dump());
}
