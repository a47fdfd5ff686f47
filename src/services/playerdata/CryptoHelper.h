// The cipher work of the encrypted preferences: MD5, one PBKDF2-derived AES-256-CBC cipher per password.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace VRN::CryptoPlayerPrefs {

// The two salts are game settings ("cryptoPasswordSalt", an int; "cryptoKeyDerivationSalt", 13 bytes as
// 26 hex digits) so that nothing of the scheme is built into the code; they must never change once
// players have stored data. Without valid salts the helper refuses to encipher or decipher (one error
// line), so that nothing stored gets overwritten by a value no later run could read.
class Helper {
public:
    static constexpr int kIterations = 1000;
    static constexpr size_t kSaltBytes = 13;

    // MD5 of the bytes.
    static std::array<unsigned char, 16> hashBytes(std::string_view input);

    // Base64 (standard alphabet, padded) of AES-256-CBC/PKCS#7 over the UTF-16LE bytes of `clearText`,
    // with key and IV derived from `Password`. nullopt only when the salts are unusable.
    static std::optional<std::string> EncryptString(std::string_view clearText, std::string_view Password);
    // The inverse; nullopt when the text is not strict padded Base64, does not decrypt (wrong key or
    // damaged bytes show as a padding error), or is not well-formed UTF-16LE. `problem` says which.
    static std::optional<std::string> DecryptString(std::string_view cipherText, std::string_view Password,
                                                    std::string* problem = nullptr);

    // The store-wide integer salt from the settings; nullopt when the salts are unusable.
    static std::optional<int> PasswordSalt();
    static bool Ready() { return PasswordSalt().has_value(); }

    // Strict standard Base64 with padding; exposed for the tests and the bench.
    static std::string EncodeBase64(std::string_view bytes);
    static std::optional<std::string> DecodeBase64(std::string_view text);
};

}  // namespace VRN::CryptoPlayerPrefs
