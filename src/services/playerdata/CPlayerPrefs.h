// The encrypted preferences: the engine's stored settings under the same plain keys, values enciphered.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Every key has its own password (MD5 of the key and the integer salt) and so its own AES key and IV;
// enciphering is deterministic per key. Doubles are the exception and are stored as plain round-trip
// text. Static, main thread only.
//
// Reads never fail and never write: a missing key gives the caller's default; a value that cannot be
// read (not Base64, wrong key, edited bytes, not a number) gives the default with one error line and
// stays stored as it was until the next write of its key sets it aside (KeepAside). With enciphering
// on, an integer stored in the clear is such a value too: only what this store enciphered is taken.
// With enciphering off, clear integers read as themselves, and enciphered integers still read.
class CPlayerPrefs {
public:
    // Writes return false (after an error line) only when the salts are unusable and nothing was stored.
    static bool SetInt(std::string_view key, int val);
    static int GetInt(std::string_view key, int defaultValue = 0);
    // True is stored as the integer 1, false as 0; any other stored integer reads as false.
    static bool SetBool(std::string_view key, bool value);
    static bool GetBool(std::string_view key, bool defaultValue = false);
    static bool SetString(std::string_view key, std::string_view val);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    // Long and float go through SetString as their shortest round-trip decimal text.
    static bool SetLong(std::string_view key, std::int64_t val);
    static std::int64_t GetLong(std::string_view key, std::int64_t defaultValue = 0);
    static bool SetFloat(std::string_view key, float val);
    static float GetFloat(std::string_view key, float defaultValue = 0);
    // In the clear: the shortest decimal text that parses back to the identical double. An empty
    // stored text reads as 0.
    static void SetDouble(std::string_view key, double value);
    static double GetDouble(std::string_view key, double defaultValue = 0);

    // The text as GetString reads it; nullopt when the key is missing or its value cannot be read.
    static std::optional<std::string> TryGetString(std::string_view key);
    // Copies the stored value of `key`, whatever it holds, to "<key>.unreadable-<time>" (one warning
    // line) and returns that key; empty when `key` is missing. Every write over a value that cannot be
    // read does this first.
    static std::string KeepAside(std::string_view key);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static bool Save();

    // Whether writes encipher; on at start and set on again by every scene controller.
    static void useRijndael(bool use) { _useRijndael = use; }
    static bool IsUsingRijndael() { return _useRijndael; }

    // Lowercase hex MD5 of the UTF-8 bytes, 32 characters.
    static std::string hashSum(std::string_view strToEncrypt);
    // The per-key password: hashSum(key followed by the decimal integer salt); empty when the salts
    // are unusable.
    static std::string getEncryptionPassword(std::string_view key);

private:
    static inline bool _useRijndael = true;
};

namespace VRN::CryptoPlayerPrefs {
using ::CPlayerPrefs;
}
