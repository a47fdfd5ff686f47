// The desktop stand-in for local notifications: a JSON file rewritten whole on every change.
#include "engine/platform/Notifications.h"

#include "engine/platform/Log.h"
#include "engine/prefs/PlayerPrefs.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <ctime>
#include <fstream>
#include <system_error>

namespace engine {
namespace {

double SystemUtcNow() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::string IsoUtc(double seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

std::optional<NotificationIcon> IconFromString(const std::string& name) {
    for (auto icon :
         {NotificationIcon::Message, NotificationIcon::Clock, NotificationIcon::Star, NotificationIcon::Heart})
        if (name == ToString(icon)) return icon;
    return std::nullopt;
}

}  // namespace

const char* ToString(NotificationIcon icon) {
    switch (icon) {
        case NotificationIcon::Message: return "Message";
        case NotificationIcon::Clock: return "Clock";
        case NotificationIcon::Star: return "Star";
        case NotificationIcon::Heart: return "Heart";
    }
    return "Message";
}

DesktopNotifications::DesktopNotifications(std::filesystem::path file, std::function<double()> utcNow)
    : file_(std::move(file)), utcNow_(utcNow ? std::move(utcNow) : std::function<double()>(SystemUtcNow)) {
    ReadFile();
}

int DesktopNotifications::SendNotification(double delaySeconds, std::string title, std::string message,
                                           Color smallIconColor, NotificationIcon smallIcon) {
    LocalNotification n;
    n.id = nextId_++;
    n.delaySeconds = delaySeconds;
    n.title = std::move(title);
    n.message = std::move(message);
    n.smallIconColor = smallIconColor;
    n.smallIcon = smallIcon;
    n.scheduledAt = utcNow_();
    scheduled_.push_back(std::move(n));
    WriteFile();
    return scheduled_.back().id;
}

void DesktopNotifications::CancelAllNotifications() {
    scheduled_.clear();
    if (file_.empty()) return;
    std::error_code ec;
    std::filesystem::remove(file_, ec);
    if (ec) Log::ErrorF("notifications: could not remove {}: {}", file_.string(), ec.message());
}

void DesktopNotifications::ReadFile() {
    if (file_.empty() || !std::filesystem::exists(file_)) return;
    std::ifstream in(file_);
    const auto doc = nlohmann::json::parse(in, nullptr, false);
    if (!doc.is_array()) {
        // Kept as it is: the next schedule rewrites it, a cancel removes it.
        Log::WarningF("notifications: {} is not a JSON array; its records are ignored", file_.string());
        return;
    }
    for (const auto& r : doc) {
        if (!r.is_object()) continue;
        try {
            LocalNotification n;
            n.id = r.value("id", 0);
            n.delaySeconds = r.value("delaySeconds", 0.0);
            n.title = r.value("title", std::string());
            n.message = r.value("message", std::string());
            if (auto c = r.find("smallIconColor"); c != r.end() && c->is_array() && c->size() == 4)
                n.smallIconColor = {c->at(0).get<float>(), c->at(1).get<float>(), c->at(2).get<float>(),
                                    c->at(3).get<float>()};
            n.smallIcon = IconFromString(r.value("smallIcon", std::string())).value_or(NotificationIcon::Message);
            n.scheduledAt = r.value("scheduledAt", 0.0);
            if (n.id >= nextId_) nextId_ = n.id + 1;
            scheduled_.push_back(std::move(n));
        } catch (const nlohmann::json::exception& e) {
            Log::WarningF("notifications: a record of {} is skipped: {}", file_.string(), e.what());
        }
    }
}

void DesktopNotifications::WriteFile() const {
    if (file_.empty()) return;
    auto doc = nlohmann::json::array();
    for (const auto& n : scheduled_) {
        doc.push_back(
            {{"id", n.id},
             {"delaySeconds", n.delaySeconds},
             {"delayHours", n.delaySeconds / 3600},
             {"fireAt", IsoUtc(n.scheduledAt + n.delaySeconds)},
             {"scheduledAt", n.scheduledAt},
             {"title", n.title},
             {"message", n.message},
             {"smallIconColor", {n.smallIconColor.r, n.smallIconColor.g, n.smallIconColor.b, n.smallIconColor.a}},
             {"smallIcon", ToString(n.smallIcon)}});
    }
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    // Written beside and renamed over, so a reader never sees half a file.
    auto temp = file_;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        out << doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
        if (!out) {
            Log::ErrorF("notifications: could not write {}", temp.string());
            return;
        }
    }
    std::filesystem::rename(temp, file_, ec);
    if (ec) Log::ErrorF("notifications: could not write {}: {}", file_.string(), ec.message());
}

NotificationService::NotificationService(Engine&) {}

LocalNotifications& NotificationService::plugin() {
    if (!plugin_) {
        const auto& settings = PlayerPrefs::Store().FilePath();
        std::filesystem::path file;
        if (!settings.empty()) file = settings.parent_path() / DesktopNotifications::kFileName;
        plugin_ = std::make_unique<DesktopNotifications>(std::move(file));
    }
    return *plugin_;
}

}  // namespace engine
