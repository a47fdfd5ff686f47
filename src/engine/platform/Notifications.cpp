// The desktop stand-in for local notifications: a JSON file rewritten whole once per batch of changes.
#include "engine/platform/Notifications.h"

#include "engine/platform/Log.h"
#include "engine/platform/RegularFile.h"
#include "engine/prefs/PlayerPrefs.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <system_error>

namespace engine {
namespace {

// Wall-clock time, because scheduledAt goes into the file and is read back by a later run; a
// steady clock's count would mean nothing there.
double SystemUtcNow() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Six records take about 2 kB; a file this large is no schedule of ours.
constexpr std::uintmax_t kMaxFileBytes = 4u << 20;

// About 3,000 years either side of 1970: more than any delay or clock needs, and within time_t.
constexpr double kMaxSeconds = 1e11;

std::string IsoUtc(double seconds) {
    // Written as a negated test so that NaN, for which every comparison is false, also ends here,
    // along with infinities and sums past the limit. The cast below then always has a value it can
    // hold.
    if (!(std::fabs(seconds) <= kMaxSeconds)) return "never";
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

std::optional<NotificationIcon> IconFromString(const std::string& name) {
    // The inverse of ToString, found by trying each kind. A kind added to the enum must be added
    // to this list too, or its records come back from the file as Message.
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
    // Reached only by a value that is none of the enumerators.
    return "Message";
}

DesktopNotifications::DesktopNotifications(std::filesystem::path file, std::function<double()> utcNow)
    : file_(std::move(file)), utcNow_(utcNow ? std::move(utcNow) : std::function<double()>(SystemUtcNow)) {
    // Read before the folder is tested: read-only stops writing, not reading, so an earlier run's
    // records still show up in scheduled().
    ReadFile();
    // The same test the settings make of the folder at their start (a write there needs the folder).
    if (!file_.empty() && access(file_.parent_path().c_str(), F_OK) == 0 && access(file_.parent_path().c_str(), W_OK) != 0)
        NoteReadOnly(errno);
}

int DesktopNotifications::SendNotification(double delaySeconds, std::string title, std::string message,
                                           Color smallIconColor, NotificationIcon smallIcon) {
    LocalNotification n;
    // ReadFile has already moved nextId_ past the highest id it read, so a new id does not collide
    // with a record kept from an earlier run. Cancelling does not reset the counter.
    n.id = nextId_++;
    n.delaySeconds = delaySeconds;
    n.title = std::move(title);
    n.message = std::move(message);
    n.smallIconColor = smallIconColor;
    n.smallIcon = smallIcon;
    n.scheduledAt = utcNow_();
    scheduled_.push_back(std::move(n));
    const int id = scheduled_.back().id;
    Changed();
    return id;
}

void DesktopNotifications::CancelAllNotifications() {
    // Nothing scheduled and no file: there is nothing to cancel, and nothing to write.
    if (scheduled_.empty() && !fileOnDisk_) return;
    // Also reached with nothing scheduled when a file was found whose records could not be used;
    // Store then removes that file.
    scheduled_.clear();
    Changed();
}

void DesktopNotifications::EndChanges() {
    // Only the step from 1 to 0 stores: with two nested batches the inner end goes from 2 to 1 and
    // writes nothing. A cancel and six sends in one batch thus become one write of the final list.
    // An end without a begin leaves the depth at 0.
    if (batchDepth_ > 0 && --batchDepth_ == 0 && unstored_) Store();
}

void DesktopNotifications::Changed() {
    unstored_ = true;
    if (batchDepth_ == 0) Store();
}

void DesktopNotifications::Store() {
    // Cleared before the attempt, so a write that fails is not tried again until the next change.
    unstored_ = false;
    if (file_.empty() || readOnly_ || foreign_) return;
    // An empty schedule is stored as no file at all, not as an empty array.
    if (!scheduled_.empty())
        WriteFile();
    else if (fileOnDisk_)
        RemoveFile();
}

bool DesktopNotifications::NoteReadOnly(int error) {
    // True tells the caller that the failure has been dealt with here; on false the caller logs
    // its own error. A full disk, for example, is not a read-only folder: it returns false and the
    // next change tries to write again.
    if (error != EACCES && error != EPERM && error != EROFS) return false;
    if (!readOnly_)
        Log::WarningF("notifications will not be saved: the data folder '{}' is read-only ({}); they are kept "
                      "for this run only",
                      file_.parent_path().string(), std::strerror(error));
    readOnly_ = true;
    return true;
}

void DesktopNotifications::RemoveFile() {
    std::error_code ec;
    // A file that is already gone is no error to remove(), so one deleted by hand in the meantime
    // counts as removed.
    std::filesystem::remove(file_, ec);
    if (ec) {
        if (!NoteReadOnly(ec.value())) Log::ErrorF("notifications: could not remove {}: {}", file_.string(), ec.message());
        // fileOnDisk_ stays true, so a later cancel tries the removal again unless the folder was
        // found read-only.
        return;
    }
    fileOnDisk_ = false;
    if (writeObserver) writeObserver(WriteStep::Replaced);
}

namespace {

using nlohmann::json;

// Each field of a record, checked before it is converted: a float past an int's or a float's
// range has no value to become.
std::optional<double> Seconds(const json& r, const char* key) {
    // An absent key gives 0 and the record is kept; a value of the wrong type or out of range
    // gives nullopt, which makes ReadRecord refuse the record. Text follows the same pattern.
    auto it = r.find(key);
    if (it == r.end()) return 0.0;
    if (!it->is_number()) return std::nullopt;
    const double v = it->get<double>();
    return std::fabs(v) <= kMaxSeconds ? std::optional<double>(v) : std::nullopt;
}

std::optional<std::string> Text(const json& r, const char* key) {
    auto it = r.find(key);
    if (it == r.end()) return std::string();
    if (!it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

// Ids are given out counting up from the highest read, so one near the top of the range is refused.
constexpr std::int64_t kMaxId = 1'000'000'000;

// Returns null when the record was read, otherwise the reason for the log line. On a refusal `n`
// may be half filled, so the caller must drop it.
const char* ReadRecord(const json& r, LocalNotification& n) {
    if (!r.is_object()) return "not a JSON object";
    if (auto id = r.find("id"); id != r.end()) {
        // The unsigned test stands first so that a number above int64's range is refused before it
        // would be converted. A float such as 3.0 is refused as well, being no integer to the
        // parser. An absent id stays 0.
        if (!id->is_number_integer() || (id->is_number_unsigned() && id->get<std::uint64_t>() > kMaxId) ||
            id->get<std::int64_t>() < 0 || id->get<std::int64_t>() > kMaxId)
            return "id is not a whole number from 0 to 1000000000";
        n.id = static_cast<int>(id->get<std::int64_t>());
    }
    const auto delay = Seconds(r, "delaySeconds");
    const auto at = Seconds(r, "scheduledAt");
    if (!delay || !at) return "delaySeconds and scheduledAt must be numbers of seconds (at most 1e11)";
    n.delaySeconds = *delay;
    n.scheduledAt = *at;
    auto title = Text(r, "title");
    auto message = Text(r, "message");
    auto icon = Text(r, "smallIcon");
    if (!title || !message || !icon) return "title, message and smallIcon must be texts";
    n.title = std::move(*title);
    n.message = std::move(*message);
    // An unknown or absent icon name does not cost the record; it falls back to Message.
    n.smallIcon = IconFromString(*icon).value_or(NotificationIcon::Message);
    // An absent colour, or one that is not an array of four, leaves the default colour; four parts
    // with an unusable one among them refuse the whole record.
    if (auto c = r.find("smallIconColor"); c != r.end() && c->is_array() && c->size() == 4) {
        float rgba[4];
        for (size_t i = 0; i < 4; ++i) {
            const json& part = (*c)[i];
            if (!part.is_number() || !(std::fabs(part.get<double>()) <= 1e6))
                return "smallIconColor parts must be numbers";
            rgba[i] = part.get<float>();
        }
        n.smallIconColor = {rgba[0], rgba[1], rgba[2], rgba[3]};
    }
    return nullptr;
}

}  // namespace

std::optional<std::vector<LocalNotification>> DesktopNotifications::ParseRecords(std::string_view text,
                                                                                 std::string_view fileName) {
    // With exceptions off, a syntax error yields a discarded value, which is not an array either,
    // so broken text and a wrong top-level type take the same path below.
    const auto doc = json::parse(text, nullptr, false);
    if (!doc.is_array()) {
        // Kept as it is: the next schedule rewrites it, a cancel removes it.
        Log::WarningF("notifications: {} is not a JSON array; its records are ignored", fileName);
        return std::nullopt;
    }
    std::vector<LocalNotification> records;
    for (size_t i = 0; i < doc.size(); ++i) {
        LocalNotification n;
        // One bad record costs only itself. The index logged is its position in the array, counted
        // from 0.
        if (const char* why = ReadRecord(doc[i], n)) {
            Log::WarningF("notifications: record {} of {} is skipped: {}", i, fileName, why);
            continue;
        }
        records.push_back(std::move(n));
    }
    return records;
}

void DesktopNotifications::ReadFile() {
    if (file_.empty()) return;
    FileProblem problem;
    const auto text = ReadRegularFile(file_, kMaxFileBytes, problem);
    if (!text) {
        switch (problem.kind) {
            // fileOnDisk_ stays false, so a cancel before anything is scheduled touches nothing.
            case FileProblem::Kind::Missing: return;
            case FileProblem::Kind::NotAFile:
                // Not ours to replace or remove (a folder someone made, a pipe another program reads).
                foreign_ = true;
                Log::WarningF("notifications: {} {}, not a schedule file; it is left alone and notifications are "
                              "kept for this run only",
                              file_.string(), problem.reason);
                return;
            case FileProblem::Kind::Unreadable:
            case FileProblem::Kind::TooLarge:
                // A file of ours that cannot be read holds nothing to keep: the next schedule replaces it.
                fileOnDisk_ = true;
                Log::WarningF("notifications: {} {}; its records are ignored", file_.string(), problem.reason);
                return;
        }
    }
    // Set before the text is parsed, so that a file without usable records can still be removed by
    // a cancel.
    fileOnDisk_ = true;
    auto records = ParseRecords(*text, file_.string());
    if (!records) return;
    for (auto& n : *records) {
        // Ids 3, 7 and 5 leave nextId_ at 8. The limit on ids read keeps this addition well within
        // an int.
        if (n.id >= nextId_) nextId_ = n.id + 1;
        scheduled_.push_back(std::move(n));
    }
}

void DesktopNotifications::WriteFile() {
    auto doc = nlohmann::json::array();
    for (const auto& n : scheduled_) {
        // delayHours and fireAt are there for a person reading the file; ReadRecord ignores them.
        // A delay of 5400 scheduled at second 0 gives 1.5 and 1970-01-01T01:30:00Z.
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
    // Invalid UTF-8 in a title or message is written as the replacement character; the default
    // handler would throw instead.
    std::string text = doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    text += '\n';

    std::error_code ec;
    // The result is not looked at: if the folder could not be made, the open below fails and
    // reports it.
    std::filesystem::create_directories(file_.parent_path(), ec);
    // Written beside and renamed over, so a reader (or the next run, after a kill) never sees half a file.
    auto temp = file_;
    // Appended to the full name, so the temporary file is in the same folder and the rename stays
    // within one file system.
    temp += ".tmp";
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        // Saved at once, since the calls that build the log line may change errno.
        const int error = errno;
        if (!NoteReadOnly(error)) Log::ErrorF("notifications: could not write {}: {}", temp.string(), std::strerror(error));
        return;
    }
    const char* data = text.data();
    size_t left = text.size();
    int error = 0;
    while (left > 0) {
        // write() may take only part of the data, so the loop moves on by what was taken. A result
        // of 0 sets no errno and is treated as EIO rather than retried forever.
        const ssize_t n = write(fd, data, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? errno : EIO;
            break;
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    // close() can be the first to report a failed write; an earlier error is kept, as it came
    // first.
    if (close(fd) != 0 && error == 0) error = errno;
    if (error != 0) {
        Log::ErrorF("notifications: could not write {}: {}", temp.string(), std::strerror(error));
        // The real file has not been touched yet, so the previous schedule stays in place.
        std::filesystem::remove(temp, ec);
        return;
    }
    if (writeObserver) writeObserver(WriteStep::TempWritten);
    std::filesystem::rename(temp, file_, ec);
    if (ec) {
        if (!NoteReadOnly(ec.value())) Log::ErrorF("notifications: could not write {}: {}", file_.string(), ec.message());
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        return;
    }
    fileOnDisk_ = true;
    if (writeObserver) writeObserver(WriteStep::Replaced);
}

NotificationService::NotificationService(Engine&) {}

LocalNotifications& NotificationService::plugin() {
    // Made on first use, so a plug-in installed before then is used and the desktop file is never
    // read.
    if (!plugin_) {
        const auto& settings = PlayerPrefs::Store().FilePath();
        std::filesystem::path file;
        // Without a settings path the file path stays empty, and the schedule is kept in memory
        // only.
        if (!settings.empty()) file = settings.parent_path() / DesktopNotifications::kFileName;
        plugin_ = std::make_unique<DesktopNotifications>(std::move(file));
    }
    return *plugin_;
}

}  // namespace engine
