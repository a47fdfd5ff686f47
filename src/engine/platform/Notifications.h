// Local notifications: the plug-in interface, and the desktop stand-in that writes them to a file.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The small icon's kind; the plug-in draws each from the application's own icon.
enum class NotificationIcon { Message, Clock, Star, Heart };
const char* ToString(NotificationIcon icon);

struct LocalNotification {
    int id = 0;
    double delaySeconds = 0;  // from the moment it was scheduled
    std::string title;
    std::string message;
    Color smallIconColor;
    NotificationIcon smallIcon = NotificationIcon::Message;
    double scheduledAt = 0;  // seconds since 1970 (UTC) when it was scheduled
};

// What a platform offers: schedule one notification, cancel every one scheduled.
class LocalNotifications {
public:
    virtual ~LocalNotifications() = default;
    // Returns the notification's identifier.
    virtual int SendNotification(double delaySeconds, std::string title, std::string message, Color smallIconColor,
                                 NotificationIcon smallIcon) = 0;
    virtual void CancelAllNotifications() = 0;
};

// There is no notification centre to hand these to on the desktop, so the stand-in keeps them in a
// JSON file (an array of records with id, delaySeconds, fireAt, title, message, colour and icon) where
// a user can see what would be shown. Cancelling removes the file. Records left by an earlier run are
// read back, because notifications scheduled on quitting stay scheduled until the next return.
class DesktopNotifications : public LocalNotifications {
public:
    static constexpr const char* kFileName = "scheduled_notifications.json";

    // With an empty path the records are kept in memory only.
    explicit DesktopNotifications(std::filesystem::path file, std::function<double()> utcNow = {});

    int SendNotification(double delaySeconds, std::string title, std::string message, Color smallIconColor,
                         NotificationIcon smallIcon) override;
    void CancelAllNotifications() override;

    // The records of a file's text; nullopt (and the file left for the next write to replace) when
    // the text is no JSON array. A record with a missing or unusable field is skipped with one line.
    static std::optional<std::vector<LocalNotification>> ParseRecords(std::string_view text,
                                                                      std::string_view fileName);

    const std::vector<LocalNotification>& scheduled() const { return scheduled_; }
    const std::filesystem::path& file() const { return file_; }

private:
    void ReadFile();
    void WriteFile() const;

    std::filesystem::path file_;
    std::function<double()> utcNow_;
    std::vector<LocalNotification> scheduled_;
    int nextId_ = 1;
};

// The plug-in the running engine uses: the desktop stand-in in the settings' data directory unless
// another was installed (tests install their own).
class NotificationService : public EngineService {
public:
    explicit NotificationService(Engine& engine);
    LocalNotifications& plugin();
    void SetPlugin(std::unique_ptr<LocalNotifications> plugin) { plugin_ = std::move(plugin); }

private:
    std::unique_ptr<LocalNotifications> plugin_;
};

}  // namespace engine
