// Fuzz target: the settings file. The input becomes settings.db in a folder of its own; the store opens
// it, saves two values, and a second open must read back those and every value the first open read,
// unless the store said why it could not save. Whatever the bytes, nothing crashes and no good value
// goes missing without a line saying so.
#include "FuzzSupport.h"

#include "engine/platform/Log.h"
#include "engine/prefs/SettingsStore.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <system_error>
#include <variant>

namespace {

namespace fs = std::filesystem;

struct Lines {
    int warnings = 0;
    int errors = 0;
};

Lines& Said() {
    static Lines lines;
    return lines;
}

// Counts the store's lines instead of printing them: which ones came is what the target checks.
void CountLines() {
    static const bool set = [] {
        engine::Log::SetSink([](engine::LogLevel level, std::string_view) {
            if (level == engine::LogLevel::Error) ++Said().errors;
            if (level == engine::LogLevel::Warning) ++Said().warnings;
        });
        return true;
    }();
    (void)set;
}

// One folder per process, on a memory file system where there is one: every save syncs its journal.
const fs::path& Folder() {
    static const struct Dir {
        fs::path dir;
        Dir() {
            std::error_code ec;
            const fs::path shm = "/dev/shm";
            const fs::path base = access(shm.c_str(), W_OK) == 0 ? shm : fs::temp_directory_path();
            dir = base / ("gm_fuzz_settings_" + std::to_string(getpid()));
            fs::create_directories(dir, ec);
        }
        ~Dir() {
            std::error_code ec;
            fs::remove_all(dir, ec);
        }
    } folder;
    return folder.dir;
}

using Value = std::variant<int, std::string>;

// Every value a store reads as an integer or a text (a stored integer outside int reads as missing).
std::map<std::string, Value> ValuesOf(const engine::SettingsStore& store) {
    std::map<std::string, Value> values;
    for (const std::string_view key : store.Keys()) {
        if (const std::string* text = store.FindString(key))
            values.emplace(key, *text);
        else if (store.GetInt(key, 1) == store.GetInt(key, 2))
            values.emplace(key, store.GetInt(key));
    }
    return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CountLines();
    const fs::path& dir = Folder();
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) fs::remove_all(e.path(), ec);
    std::ofstream(dir / engine::SettingsStore::kFileName, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    Said() = {};
    auto store = engine::SettingsStore::Open(dir);
    const bool persistent = store->IsPersistent();
    std::map<std::string, Value> expected = ValuesOf(*store);
    // Every other value read is changed, so that saves go through the update path as well as the
    // insert, and the rest must come back as they were.
    size_t n = 0;
    for (auto& [key, value] : expected) {
        if (n++ % 2 == 1) continue;
        if (auto* i = std::get_if<int>(&value)) {
            *i ^= 1;
            store->SetInt(key, *i);
        } else {
            auto& text = std::get<std::string>(value);
            text += "~";
            store->SetString(key, text);
        }
    }
    expected.insert_or_assign("fuzz_marker", 7);
    expected.insert_or_assign("fuzz_text", std::string("宝石"));
    store->SetInt("fuzz_marker", 7);
    store->SetString("fuzz_text", "宝石");
    const bool saved = store->Save();
    // A save that did not happen was said: at the open (read-only, no usable file) or by the save.
    if (!saved && Said().errors + Said().warnings == 0) fuzz::Fault();
    // A file the store took as its own takes saves: one that turns out damaged is replaced at the save,
    // so a failure here would come back at every save point of every run.
    if (!saved && persistent) fuzz::Fault();
    store.reset();
    if (!saved) return 0;

    Said() = {};
    auto reopened = engine::SettingsStore::Open(dir);
    // The file our own save left is never found damaged, and reads back whole.
    if (Said().errors != 0 || reopened->IsReadOnly()) fuzz::Fault();
    if (ValuesOf(*reopened) != expected) fuzz::Fault();
    return 0;
}
