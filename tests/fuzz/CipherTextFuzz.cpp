// Fuzz target: the stored values of the settings file. A stored text is Base64 of an AES block chain
// of UTF-16LE; each step refuses what it cannot read, and the typed reads fall back to their default.
#include "FuzzSupport.h"

#include "engine/prefs/PlayerPrefs.h"
#include "services/playerdata/CPlayerPrefs.h"
#include "services/playerdata/CryptoHelper.h"
#include "services/playerdata/GameSettings.h"
#include "services/playerdata/Utf16.h"

using VRN::CryptoPlayerPrefs::Helper;
using VRN::CryptoPlayerPrefs::Utf16LeToUtf8;
using VRN::CryptoPlayerPrefs::Utf8ToUtf16Le;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::UseTestCipher();
    const std::string text = fuzz::Text(data, size);

    // What decodes encodes to a text that decodes to the same bytes (unused low bits before the
    // padding may differ from the canonical text).
    if (const auto bytes = Helper::DecodeBase64(text)) {
        const std::string canonical = Helper::EncodeBase64(*bytes);
        if (canonical.size() != text.size() || Helper::DecodeBase64(canonical) != bytes) fuzz::Fault();
    }
    if (const auto utf8 = Utf16LeToUtf8(text))
        if (Utf8ToUtf16Le(*utf8) != text) fuzz::Fault();

    std::string problem;
    if (const auto clear = Helper::DecryptString(text, "fuzz", &problem)) {
        const auto again = Helper::EncryptString(*clear, "fuzz");
        if (!again || Helper::DecryptString(*again, "fuzz") != clear) fuzz::Fault();
    } else if (problem.empty()) {
        fuzz::Fault();
    }

    // The same text as a stored value of each type, read through the enciphered store.
    engine::PlayerPrefs::SetString("v", text);
    (void)CPlayerPrefs::GetInt("v", 7);
    (void)CPlayerPrefs::GetLong("v", 7);
    (void)CPlayerPrefs::GetFloat("v", 7);
    (void)CPlayerPrefs::GetDouble("v", 7);
    (void)CPlayerPrefs::GetBool("v", true);
    (void)CPlayerPrefs::GetString("v", "d");
    return 0;
}
