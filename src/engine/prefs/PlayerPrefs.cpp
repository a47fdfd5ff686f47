// The process-wide settings store behind the PlayerPrefs facade.
#include "engine/prefs/PlayerPrefs.h"

#include "engine/platform/Log.h"

#include <memory>

namespace engine {
namespace {

struct Current {
    std::unique_ptr<SettingsStore> store;
    bool implicit = false;  // made on first use because nobody opened a file
    bool warned = false;
    int savePoints = 0;  // nesting depth of PlayerPrefs::SavePoint
    // While a scratch copy is in `store`: the player's store and its `implicit`, untouched.
    std::unique_ptr<SettingsStore> setAside;
    bool setAsideImplicit = false;
};

Current& State() {
    static Current current;
    return current;
}

// The player's store back in place; the scratch copy and its changes are gone.
void DropScratch(Current& s) {
    if (!s.setAside) return;
    s.store = std::move(s.setAside);
    s.implicit = s.setAsideImplicit;
}

void Replace(std::unique_ptr<SettingsStore> store, bool implicit) {
    Current& s = State();
    DropScratch(s);
    s.store.reset();  // saves the old store before the new one is in place
    s.store = std::move(store);
    s.implicit = implicit;
    s.warned = false;
}

}  // namespace

void PlayerPrefs::Open(const std::filesystem::path& dir) {
    DropScratch(State());
    State().store.reset();
    Replace(SettingsStore::Open(dir), false);
}

void PlayerPrefs::UseInMemory() { Replace(SettingsStore::InMemory(), false); }

void PlayerPrefs::Close() { Replace(nullptr, false); }

SettingsStore& PlayerPrefs::Store() {
    Current& s = State();
    if (!s.store) {
        s.store = SettingsStore::InMemory();
        s.implicit = true;
        s.warned = false;
    }
    return *s.store;
}

bool PlayerPrefs::Save() {
    Current& s = State();
    if (s.savePoints > 0) return true;
    SettingsStore& store = Store();
    if (s.implicit && !s.warned) {
        s.warned = true;
        Log::Warning("No settings file is open; settings are kept in memory only and are lost at exit");
    }
    return store.Save();
}

void PlayerPrefs::BeginScratch() {
    Current& s = State();
    if (s.setAside) return;
    SettingsStore& player = Store();
    auto copy = player.InMemoryCopy();
    s.setAsideImplicit = s.implicit;
    s.setAside = std::move(s.store);
    s.store = std::move(copy);
    // The copy keeps nothing beyond this run by design; no warning that it reaches no file.
    s.implicit = false;
}

void PlayerPrefs::EndScratch() { DropScratch(State()); }

bool PlayerPrefs::InScratch() { return State().setAside != nullptr; }

PlayerPrefs::SavePoint::SavePoint() { ++State().savePoints; }

PlayerPrefs::SavePoint::~SavePoint() {
    if (--State().savePoints == 0) PlayerPrefs::Save();
}

bool PlayerPrefs::InSavePoint() { return State().savePoints > 0; }

}  // namespace engine
