// UTF-8 <-> UTF-16 conversion by hand (the standard codecvt facets are deprecated), shared by the
// enciphered settings (UTF-16LE clear text) and the Java bridge (Java strings are UTF-16).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine::utf {

constexpr char32_t kReplacement = 0xFFFD;

// Malformed UTF-8 (bad lead or continuation bytes, overlong forms, surrogates, past U+10FFFF) becomes
// U+FFFD one byte at a time, so the output is always well-formed UTF-16.
std::u16string Utf8ToUtf16(std::string_view utf8);

// nullopt on an unpaired surrogate: for stored text, where that can only mean damage.
std::optional<std::string> Utf16ToUtf8Strict(std::u16string_view utf16);
// Unpaired surrogates become U+FFFD: for text from a peer that must still be shown.
std::string Utf16ToUtf8Lossy(std::u16string_view utf16);

void AppendUtf8(std::string& out, char32_t codePoint);

}  // namespace engine::utf
