// UTF-8 <-> UTF-16LE conversion for the enciphered values, whose clear bytes are UTF-16LE.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace VRN::CryptoPlayerPrefs {

// Little-endian UTF-16 bytes without a byte-order mark. Malformed UTF-8 sequences become U+FFFD, so the
// output is always well-formed UTF-16 and reads back.
std::string Utf8ToUtf16Le(std::string_view utf8);

// nullopt when the bytes are not well-formed UTF-16LE (odd length or an unpaired surrogate); that can
// only come from a damaged value, since the writer above never produces it.
std::optional<std::string> Utf16LeToUtf8(std::string_view bytes);

}  // namespace VRN::CryptoPlayerPrefs
