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

    // The changes between these two (see NotificationBatch) may be handed on together, when the last
    // open batch ends; a plug-in that hands each change on at once needs neither.
    virtual void BeginChanges() {}
    virtual void EndChanges() {}
};

// Every change made while it lives is handed on as one: a leave's six notifications are one write of
// the desktop stand-in's file, not six. Batches nest; the outermost one's end hands them on.
class NotificationBatch {
public:
    explicit NotificationBatch(LocalNotifications& notifications) : notifications_(notifications) {
        notifications_.BeginChanges();
    }
    ~NotificationBatch() { notifications_.EndChanges(); }
    NotificationBatch(const NotificationBatch&) = delete;
    NotificationBatch& operator=(const NotificationBatch&) = delete;

private:
    LocalNotifications& notifications_;
};

// There is no notification centre to hand these to on the desktop, so the stand-in keeps them in a
// JSON file (an array of records with id, delaySeconds, fireAt, title, message, colour and icon) where
// a user can see what would be shown. Cancelling removes the file. Records left by an earlier run are
// read back, because notifications scheduled on quitting stay scheduled until the next return.
// The file is rewritten whole once per change outside a batch and once per batch that changed
// something, never when nothing changed; it is written beside and renamed over, so a process killed
// at any moment leaves either the previous schedule or the new one, each complete. In a folder the
// game may not write to, that is said once and the schedule is kept for this run only (as the
// settings are); so it is when something other than a file (a directory, a FIFO) has the file's name,
// which is left as it is. A file that cannot be read is replaced by the next schedule.
class DesktopNotifications : public LocalNotifications {
public:
    static constexpr const char* kFileName = "scheduled_notifications.json";

    // With an empty path the records are kept in memory only.
    explicit DesktopNotifications(std::filesystem::path file, std::function<double()> utcNow = {});

    int SendNotification(double delaySeconds, std::string title, std::string message, Color smallIconColor,
                         NotificationIcon smallIcon) override;
    void CancelAllNotifications() override;
    void BeginChanges() override { ++batchDepth_; }
    void EndChanges() override;

    // The records of a file's text; nullopt (and the file left for the next write to replace) when
    // the text is no JSON array. A record with a missing or unusable field is skipped with one line.
    static std::optional<std::vector<LocalNotification>> ParseRecords(std::string_view text,
                                                                      std::string_view fileName);

    const std::vector<LocalNotification>& scheduled() const { return scheduled_; }
    const std::filesystem::path& file() const { return file_; }
    // Nothing is written: the folder was found read-only, or something other than a file has the
    // file's name (said once when that was found).
    bool IsReadOnly() const { return readOnly_ || foreign_; }

    // Where a change stands on its way to the file. Tests stop the process at each step, to see
    // what a kill there leaves.
    enum class WriteStep {
        TempWritten,  // the new schedule is complete beside the file; the file is still the old one
        Replaced,     // the file is the new schedule (or, for an empty one, removed)
    };
    static inline std::function<void(WriteStep)> writeObserver;

private:
    void ReadFile();
    // Hands the schedule to the file when it changed and no batch is open.
    void Changed();
    void Store();
    void WriteFile();
    void RemoveFile();
    // Whether the failure `error` means the folder is not ours to write; said once, then quiet.
    bool NoteReadOnly(int error);

    std::filesystem::path file_;
    std::function<double()> utcNow_;
    std::vector<LocalNotification> scheduled_;
    int nextId_ = 1;
    int batchDepth_ = 0;
    bool unstored_ = false;    // a change the file does not hold yet
    bool fileOnDisk_ = false;  // a schedule file is there (ours, or a damaged one left to replace)
    bool readOnly_ = false;
    bool foreign_ = false;     // a directory or a FIFO stands where the file belongs: never written over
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
