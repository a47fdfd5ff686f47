// One AES cipher per password, derived once per run and cached; salts read from the game settings.
#include "services/playerdata/CryptoHelper.h"

#include "engine/platform/Log.h"
#include "services/playerdata/GameSettings.h"
#include "services/playerdata/Utf16.h"

#include <openssl/evp.h>

#include <limits>
#include <memory>
#include <unordered_map>

namespace VRN::CryptoPlayerPrefs {
namespace {

// Both parts are cut from one 48-byte derivation in CipherFor. The IV is fixed with the key, so
// equal text under one password gives equal output.
struct Cipher {
    std::array<unsigned char, 32> key{};
    std::array<unsigned char, 16> iv{};
};

struct Salts {
    int generation = -1;  // settings generation these were read from
    bool valid = false;
    int passwordSalt = 0;
    std::array<unsigned char, Helper::kSaltBytes> derivationSalt{};
    // Keyed by password; lives for the run, but a settings change (tests) invalidates it with the salts.
    std::unordered_map<std::string, Cipher> rijndaelDict;
};

// Gives 0 to 15 for either letter case ('f' is 5 + 10 = 15) and -1 for other characters, which
// Current takes as a malformed salt.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Loads the salts on first use and again whenever the settings generation differs from the one
// remembered. The static is changed without a lock, so callers must stay on one thread.
Salts& Current() {
    static Salts salts;
    const int generation = GameSettings::Generation();
    if (salts.generation == generation) return salts;
    // The whole record is replaced because cached ciphers depend on the old derivation salt.
    // Pointers from CipherFor into that cache end here too.
    salts = Salts{};
    // Stamped before the checks, so unusable settings are parsed and reported once per generation
    // and not on every call.
    salts.generation = generation;

    const nlohmann::json& s = GameSettings::Get();
    auto intSalt = s.find("cryptoPasswordSalt");
    auto hexSalt = s.find("cryptoKeyDerivationSalt");
    bool ok = intSalt != s.end() && hexSalt != s.end() && hexSalt->is_string();
    if (ok) {
        const auto v = GameSettings::AsInt(*intSalt);
        ok = v.has_value();
        salts.passwordSalt = v.value_or(0);
    }
    if (ok) {
        const auto& hex = hexSalt->get_ref<const std::string&>();
        // The length must be exactly 2 * 13 = 26 before the loop indexes digit pairs.
        ok = hex.size() == 2 * Helper::kSaltBytes;
        for (size_t i = 0; ok && i < Helper::kSaltBytes; ++i) {
            const int hi = HexDigit(hex[2 * i]);
            const int lo = HexDigit(hex[2 * i + 1]);
            ok = hi >= 0 && lo >= 0;
            // "1f" becomes 1 * 16 + 15 = 31. After a bad digit the byte means nothing, but the
            // loop stops and `valid` stays false, so it is not used.
            salts.derivationSalt[i] = static_cast<unsigned char>(hi * 16 + lo);
        }
    }
    salts.valid = ok;
    if (!ok)
        engine::Log::Error(
            "Game settings need \"cryptoPasswordSalt\" (a whole number) and \"cryptoKeyDerivationSalt\" (26 hex "
            "digits); enciphered settings are neither read nor written until they are fixed");
    return salts;
}

// Returns a pointer into the cache, which later insertions leave in place since unordered_map does
// not move its elements; it holds until Current reloads. Null means unusable salts or a failed
// derivation, and a failure is not cached, so the next call tries again.
const Cipher* CipherFor(std::string_view password) {
    Salts& salts = Current();
    if (!salts.valid) return nullptr;
    std::string pw(password);
    if (auto it = salts.rijndaelDict.find(pw); it != salts.rijndaelDict.end()) return &it->second;

    unsigned char out[48];
    // SHA-1 yields 20 bytes a block, so 48 bytes take three blocks of 1000 iterations each, which
    // is why results are cached. Changing the hash, the iteration count or the salt gives other
    // keys, and values already stored would no longer decrypt.
    if (PKCS5_PBKDF2_HMAC_SHA1(pw.data(), static_cast<int>(pw.size()), salts.derivationSalt.data(),
                               static_cast<int>(salts.derivationSalt.size()), Helper::kIterations, sizeof out,
                               out) != 1) {
        engine::Log::Error("Key derivation for an enciphered setting failed in the crypto library");
        return nullptr;
    }
    Cipher c;
    // Bytes 0 to 31 are the key and 32 to 47 the IV; this split is part of the stored format.
    std::copy(out, out + 32, c.key.begin());
    std::copy(out + 32, out + 48, c.iv.begin());
    return &salts.rijndaelDict.emplace(std::move(pw), c).first->second;
}

using CtxPtr = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// One pass of AES-256-CBC with PKCS#7 padding; nullopt when decryption finds bad padding.
std::optional<std::string> RunCipher(const Cipher& c, std::string_view in, bool encrypt) {
    CtxPtr ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx ||
        EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, c.key.data(), c.iv.data(), encrypt ? 1 : 0) != 1)
        return std::nullopt;
    // Padding adds 1 to 16 bytes when encrypting, so 16 bytes in become 32 out and one spare block
    // is enough.
    std::string out(in.size() + 16, '\0');
    int n1 = 0;
    int n2 = 0;
    auto* dst = reinterpret_cast<unsigned char*>(out.data());
    if (EVP_CipherUpdate(ctx.get(), dst, &n1, reinterpret_cast<const unsigned char*>(in.data()),
                         static_cast<int>(in.size())) != 1 ||
        EVP_CipherFinal_ex(ctx.get(), dst + n1, &n2) != 1)
        return std::nullopt;
    // Update and final each report what they wrote: for 10 bytes encrypted, 0 and then 16;
    // decrypting those 16 gives 10 in total.
    out.resize(static_cast<size_t>(n1 + n2));
    return out;
}

// '=' is left out so that DecodeBase64 refuses padding anywhere but at the end.
bool IsBase64Char(char ch) {
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '+' || ch == '/';
}

}  // namespace

std::array<unsigned char, 16> Helper::hashBytes(std::string_view input) {
    std::array<unsigned char, 16> digest{};
    unsigned int len = 0;
    EVP_Digest(input.data(), input.size(), digest.data(), &len, EVP_md5(), nullptr);
    return digest;
}

// Also nullopt when only the derivation salt is malformed, since the two salts are usable together
// or not at all.
std::optional<int> Helper::PasswordSalt() {
    const Salts& s = Current();
    if (!s.valid) return std::nullopt;
    return s.passwordSalt;
}

std::string Helper::EncodeBase64(std::string_view bytes) {
    // The extra byte is for the terminating NUL that EVP_EncodeBlock writes: 16 bytes need 24
    // characters plus one, and the resize drops it.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

std::optional<std::string> Helper::DecodeBase64(std::string_view text) {
    // EVP_DecodeBlock skips surrounding blanks and reports padding as zero bytes, so the form is
    // checked here and the padding subtracted.
    if (text.empty() || text.size() % 4 != 0) return text.empty() ? std::optional<std::string>("") : std::nullopt;
    size_t pad = 0;
    if (text.back() == '=') ++pad;
    // The text has at least four characters by now, so this index is in range.
    if (text[text.size() - 2] == '=') ++pad;
    for (size_t i = 0; i < text.size() - pad; ++i)
        if (!IsBase64Char(text[i])) return std::nullopt;
    if (pad == 1 && text[text.size() - 2] == '=') return std::nullopt;
    std::string out(text.size() / 4 * 3, '\0');
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0) return std::nullopt;
    // "QUI=" decodes to three bytes, the last a zero standing for the padding; subtracting one
    // leaves "AB".
    out.resize(static_cast<size_t>(n) - pad);
    return out;
}

// "Hi" is 4 bytes in UTF-16LE, padded to 16 and written as 24 characters. Empty text still fills
// one block with padding, so the result is not empty.
std::optional<std::string> Helper::EncryptString(std::string_view clearText, std::string_view Password) {
    const Cipher* c = CipherFor(Password);
    if (c == nullptr) return std::nullopt;
    auto bytes = RunCipher(*c, Utf8ToUtf16Le(clearText), true);
    if (!bytes) {
        engine::Log::Error("Enciphering a setting failed in the crypto library");
        return std::nullopt;
    }
    return EncodeBase64(*bytes);
}

std::optional<std::string> Helper::DecryptString(std::string_view cipherText, std::string_view Password,
                                                 std::string* problem) {
    // `problem` is written only on failure; after a success it keeps whatever the caller had in
    // it.
    auto fail = [&](const char* why) -> std::optional<std::string> {
        if (problem != nullptr) *problem = why;
        return std::nullopt;
    };
    const Cipher* c = CipherFor(Password);
    if (c == nullptr) return fail("the crypto salts in the game settings are unusable");
    auto raw = DecodeBase64(cipherText);
    if (!raw) return fail("not valid Base64");
    // DecodeBase64 accepts empty text, so it is refused here: EncryptString yields at least one
    // block.
    if (raw->empty() || raw->size() % 16 != 0) return fail("not a whole number of cipher blocks");
    auto clear = RunCipher(*c, *raw, false);
    if (!clear) return fail("does not decrypt with this key");
    // Good padding alone does not prove the right key, as about one wrong key in 256 passes by
    // chance; this conversion turns away results that are not well-formed text.
    auto text = Utf16LeToUtf8(*clear);
    if (!text) return fail("decrypts to malformed UTF-16");
    return text;
}

}  // namespace VRN::CryptoPlayerPrefs
