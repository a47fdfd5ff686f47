// Enciphered reads and writes over the engine's stored settings.
#include "services/playerdata/CPlayerPrefs.h"

#include "engine/core/NumberText.h"
#include "engine/platform/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "services/playerdata/CryptoHelper.h"
#include "services/playerdata/GameSettings.h"

#include <charconv>
#include <chrono>
#include <ctime>
#include <optional>
#include <system_error>

using engine::PlayerPrefs;
using VRN::CryptoPlayerPrefs::Helper;

namespace {

template <class T>
std::string NumberText(T v) {
    char buf[64];
    auto r = engine::ToChars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

template <class T>
std::optional<T> ParseNumber(std::string_view text) {
    T v{};
    auto r = engine::FromChars(text.data(), text.data() + text.size(), v);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
    return v;
}

// A value enciphered under the salts in use, kept so that a later run can tell that the salts changed:
// then no stored value can be read any more, and re-enciphering the player's values under the new
// salts would make the old ones unreadable for good.
constexpr std::string_view kCheckKey = "cplayerprefs_check";
constexpr std::string_view kCheckText = "glide-marble";

bool Decrypts(std::string_view key, const std::string& stored) {
    return Helper::DecryptString(stored, CPlayerPrefs::getEncryptionPassword(key)).has_value();
}

// Whether an enciphered write may go ahead; writes the check value when it is missing or was damaged.
bool SaltsStillRead() {
    // Unusable salts are reported by the helper itself, and then nothing can be written anyway.
    if (!Helper::Ready()) return true;
    engine::SettingsStore& store = PlayerPrefs::Store();
    const std::string* check = store.FindString(kCheckKey);
    auto writeCheck = [] {
        if (auto cipher = Helper::EncryptString(kCheckText, CPlayerPrefs::getEncryptionPassword(kCheckKey)))
            PlayerPrefs::SetString(kCheckKey, *cipher);
    };
    if (check == nullptr) {
        writeCheck();
        return true;
    }
    // The check text proven last time, for these settings: most writes need no deciphering for it.
    static std::string provenText;
    static int provenFor = -1;
    if (provenFor == GameSettings::Generation() && *check == provenText) return true;
    const auto clear = Helper::DecryptString(*check, CPlayerPrefs::getEncryptionPassword(kCheckKey));
    if (clear && *clear == kCheckText) {
        provenText = *check;
        provenFor = GameSettings::Generation();
        return true;
    }
    // Only the check value may be damaged: any other value that still reads proves the salts right.
    for (const auto& [key, stored] : store.TextValues()) {
        if (key == kCheckKey) continue;
        if (Decrypts(key, *stored)) {
            writeCheck();
            return true;
        }
    }
    static int reportedFor = -1;  // once per set of settings
    if (reportedFor != GameSettings::Generation()) {
        reportedFor = GameSettings::Generation();
        engine::Log::Error(
            "Enciphered settings are not written: none of the stored ones can be read with the crypto salts of the "
            "game settings, though they could be before (were the salts changed?); the stored values are kept");
    }
    return false;
}

// "20261224-142301", the moment an unreadable value was set aside.
std::string Stamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return stamp;
}

// A stored integer: a value in the clear, written with enciphering off (the clear store's integer
// setter), or put there by hand.
bool HoldsClearInteger(std::string_view key) {
    return PlayerPrefs::HasKey(key) && PlayerPrefs::Store().FindString(key) == nullptr;
}

// A damaged value reads as the default, and the write that follows (default + a credit) would replace
// it: its stored value moves to a side key first, in the same save, so nothing the player had is lost.
// A clear integer where an enciphered value belongs counts as damaged too.
void KeepUnreadable(std::string_view key, bool wantsInt) {
    if (!HoldsClearInteger(key)) {
        const std::string* stored = PlayerPrefs::Store().FindString(key);
        if (stored == nullptr) return;
        auto clear = Helper::DecryptString(*stored, CPlayerPrefs::getEncryptionPassword(key));
        if (clear && (!wantsInt || ParseNumber<int>(*clear))) return;
    }
    CPlayerPrefs::KeepAside(key);
}

bool WriteEnciphered(std::string_view key, std::string_view clear, bool isInt) {
    if (!SaltsStillRead()) return false;
    auto cipher = Helper::EncryptString(clear, CPlayerPrefs::getEncryptionPassword(key));
    if (!cipher) {
        engine::Log::ErrorF("Setting \"{}\" was not stored: it cannot be enciphered", key);
        return false;
    }
    KeepUnreadable(key, isInt);
    PlayerPrefs::SetString(key, *cipher);
    return true;
}

// The clear text of an enciphered text setting; nullopt (after one error line) when it cannot be read.
std::optional<std::string> ReadEnciphered(std::string_view key, const std::string& stored) {
    std::string problem;
    auto clear = Helper::DecryptString(stored, CPlayerPrefs::getEncryptionPassword(key), &problem);
    if (!clear) engine::Log::ErrorF("Enciphered setting \"{}\" cannot be read ({}); using the default", key, problem);
    return clear;
}

// The integer stored in the clear under `key`, which must exist. With enciphering on, a clear integer is
// no value of ours: taking it would let anyone set the balance with an SQLite shell; it reads as
// unreadable (the default, one line) and is set aside at the next write. With it off, it is read unless
// it lies outside the int range.
std::optional<int> ReadClearInt(std::string_view key) {
    if (CPlayerPrefs::IsUsingRijndael()) {
        engine::Log::ErrorF("Setting \"{}\" holds an integer in the clear where an enciphered value belongs; using the default",
                            key);
        return std::nullopt;
    }
    const int a = PlayerPrefs::GetInt(key, 0), b = PlayerPrefs::GetInt(key, 1);
    if (a != b) {
        engine::Log::ErrorF("Setting \"{}\" holds a number outside the int range; using the default", key);
        return std::nullopt;
    }
    return a;
}

// The stored integer of `key`, which must exist: enciphered, or in the clear while enciphering is off.
std::optional<int> ReadInt(std::string_view key) {
    const std::string* stored = PlayerPrefs::Store().FindString(key);
    if (stored == nullptr) return ReadClearInt(key);
    auto clear = ReadEnciphered(key, *stored);
    if (!clear) return std::nullopt;
    auto v = ParseNumber<int>(*clear);
    if (!v) engine::Log::ErrorF("Enciphered setting \"{}\" does not hold a whole number; using the default", key);
    return v;
}

// The text of `key`, which must exist; with enciphering off an integer in the clear reads as its
// decimal text.
std::optional<std::string> ReadString(std::string_view key) {
    const std::string* stored = PlayerPrefs::Store().FindString(key);
    if (stored == nullptr) {
        const std::optional<int> v = ReadClearInt(key);
        return v ? std::optional(NumberText(*v)) : std::nullopt;
    }
    if (!CPlayerPrefs::IsUsingRijndael()) return *stored;
    return ReadEnciphered(key, *stored);
}

template <class T>
T GetNumberText(std::string_view key, T defaultValue) {
    if (!PlayerPrefs::HasKey(key)) return defaultValue;
    auto text = ReadString(key);
    if (!text) return defaultValue;
    auto v = ParseNumber<T>(*text);
    if (!v) {
        engine::Log::ErrorF("Setting \"{}\" does not hold a number; using the default", key);
        return defaultValue;
    }
    return *v;
}

}  // namespace

bool CPlayerPrefs::SetInt(std::string_view key, int val) {
    if (!_useRijndael) {
        PlayerPrefs::SetInt(key, val);
        return true;
    }
    return WriteEnciphered(key, NumberText(val), true);
}

int CPlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    if (!PlayerPrefs::HasKey(key)) return defaultValue;
    return ReadInt(key).value_or(defaultValue);
}

bool CPlayerPrefs::SetBool(std::string_view key, bool value) { return SetInt(key, value ? 1 : 0); }

bool CPlayerPrefs::GetBool(std::string_view key, bool defaultValue) {
    if (!PlayerPrefs::HasKey(key)) return defaultValue;
    auto v = ReadInt(key);
    return v ? *v == 1 : defaultValue;
}

bool CPlayerPrefs::SetString(std::string_view key, std::string_view val) {
    if (!_useRijndael) {
        PlayerPrefs::SetString(key, val);
        return true;
    }
    return WriteEnciphered(key, val, false);
}

std::string CPlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    if (!PlayerPrefs::HasKey(key)) return std::string(defaultValue);
    auto text = ReadString(key);
    return text ? *text : std::string(defaultValue);
}

bool CPlayerPrefs::SetLong(std::string_view key, std::int64_t val) { return SetString(key, NumberText(val)); }
std::int64_t CPlayerPrefs::GetLong(std::string_view key, std::int64_t defaultValue) {
    return GetNumberText(key, defaultValue);
}

bool CPlayerPrefs::SetFloat(std::string_view key, float val) { return SetString(key, NumberText(val)); }
float CPlayerPrefs::GetFloat(std::string_view key, float defaultValue) { return GetNumberText(key, defaultValue); }

void CPlayerPrefs::SetDouble(std::string_view key, double value) { PlayerPrefs::SetString(key, NumberText(value)); }

double CPlayerPrefs::GetDouble(std::string_view key, double defaultValue) {
    const std::string text = PlayerPrefs::GetString(key, NumberText(defaultValue));
    if (text.empty()) return 0;
    auto v = ParseNumber<double>(text);
    if (!v) {
        engine::Log::ErrorF("Setting \"{}\" does not hold a number; using the default", key);
        return defaultValue;
    }
    return *v;
}

std::optional<std::string> CPlayerPrefs::TryGetString(std::string_view key) {
    if (!PlayerPrefs::HasKey(key)) return std::nullopt;
    return ReadString(key);
}

std::string CPlayerPrefs::KeepAside(std::string_view key) {
    if (!PlayerPrefs::HasKey(key)) return {};
    std::string side = std::string(key) + ".unreadable-" + Stamp();
    for (int n = 2; PlayerPrefs::HasKey(side); ++n) side = std::string(key) + ".unreadable-" + Stamp() + "-" + std::to_string(n);
    PlayerPrefs::Store().CopyValue(key, side);
    engine::Log::WarningF("Enciphered setting \"{}\" could not be read; its stored value is kept under \"{}\"", key, side);
    return side;
}

bool CPlayerPrefs::HasKey(std::string_view key) { return PlayerPrefs::HasKey(key); }
void CPlayerPrefs::DeleteKey(std::string_view key) { PlayerPrefs::DeleteKey(key); }
void CPlayerPrefs::DeleteAll() { PlayerPrefs::DeleteAll(); }
bool CPlayerPrefs::Save() { return PlayerPrefs::Save(); }

std::string CPlayerPrefs::hashSum(std::string_view strToEncrypt) {
    static constexpr char kHex[] = "0123456789abcdef";
    const auto digest = Helper::hashBytes(strToEncrypt);
    std::string out;
    out.reserve(32);
    for (unsigned char b : digest) {
        out.push_back(kHex[b >> 4]);
        out.push_back(kHex[b & 0x0F]);
    }
    return out;
}

std::string CPlayerPrefs::getEncryptionPassword(std::string_view key) {
    auto salt = Helper::PasswordSalt();
    if (!salt) return {};
    std::string material(key);
    material += NumberText(*salt);
    return hashSum(material);
}
