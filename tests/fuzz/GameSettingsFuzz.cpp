// Fuzz target: game_settings.json. Any text gives settings (an empty object when unreadable), and every
// reader of a value falls back with a line instead of throwing.
#include "FuzzSupport.h"

#include "services/playerdata/CryptoHelper.h"
#include "services/playerdata/GameConfig.h"
#include "services/playerdata/GameSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    GameSettings::LoadText(fuzz::Text(data, size), "fuzz.json");
    if (!GameSettings::Get().is_object()) fuzz::Fault();
    // A gem amount is never negative: a malformed one is the shipped amount.
    const GameConfig config = GameConfig::FromSettings();
    if (config.skipLevelCost < 0 || config.rewardedVideoAmount < 0) fuzz::Fault();
    for (const auto& [key, value] : GameSettings::Get().items()) {
        (void)GameSettings::GetInt(key, 1);
        (void)GameSettings::GetString(key, "x");
        (void)value;
    }
    // The salts: usable ones encipher, unusable ones refuse.
    if (VRN::CryptoPlayerPrefs::Helper::Ready()) {
        const auto text = VRN::CryptoPlayerPrefs::Helper::EncryptString("12", "pw");
        if (!text || VRN::CryptoPlayerPrefs::Helper::DecryptString(*text, "pw") != "12") fuzz::Fault();
    } else if (VRN::CryptoPlayerPrefs::Helper::EncryptString("12", "pw")) {
        fuzz::Fault();
    }
    return 0;
}
