// Fuzz target: the desktop notification file. Its records are read or skipped; scheduling one more
// writes a file that reads back with every record it held.
#include "FuzzSupport.h"

#include "engine/platform/Notifications.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <system_error>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    // One folder per process, removed when the run ends.
    static const struct Folder {
        std::filesystem::path dir =
            std::filesystem::temp_directory_path() / ("gm_fuzz_notifications_" + std::to_string(getpid()));
        Folder() { std::filesystem::create_directories(dir); }
        ~Folder() {
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        }
    } folder;
    const std::filesystem::path file = folder.dir / engine::DesktopNotifications::kFileName;
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                   static_cast<std::streamsize>(size));
    const auto parsed = engine::DesktopNotifications::ParseRecords(fuzz::Text(data, size), "fuzz.json");

    engine::DesktopNotifications plugin(file, [] { return 1.8e9; });
    const size_t read = plugin.scheduled().size();
    if (read != (parsed ? parsed->size() : 0)) fuzz::Fault();
    const int id = plugin.SendNotification(3600, "t", "m", {0.5f, 0.5f, 0.5f, 1}, engine::NotificationIcon::Star);
    for (size_t i = 0; i < read; ++i)
        if (plugin.scheduled()[i].id >= id) fuzz::Fault();
    engine::DesktopNotifications reread(file, [] { return 1.8e9; });
    if (reread.scheduled().size() != read + 1) fuzz::Fault();
    plugin.CancelAllNotifications();
    return 0;
}
