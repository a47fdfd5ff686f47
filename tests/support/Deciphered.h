// An enciphered value of a settings file read from outside the game (SavePoints' snapshot), deciphered
// with the game's own salts: what the tests that kill or edit the real binary's files compare.
#pragma once

#include "services/playerdata/CPlayerPrefs.h"
#include "services/playerdata/CryptoHelper.h"
#include "support/SavePoints.h"

#include <optional>
#include <string>
#include <variant>

namespace savepoints {

inline std::optional<std::string> Deciphered(const Snapshot& file, const std::string& key) {
    auto it = file.find(key);
    if (it == file.end()) return std::nullopt;
    const auto* text = std::get_if<std::string>(&it->second);
    if (text == nullptr) return std::nullopt;
    return VRN::CryptoPlayerPrefs::Helper::DecryptString(*text, CPlayerPrefs::getEncryptionPassword(key));
}

}  // namespace savepoints
