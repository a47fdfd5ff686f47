// UTF-16LE byte packing over the engine's UTF-8 <-> UTF-16 conversion.
#include "services/playerdata/Utf16.h"

#include "engine/core/Utf.h"

namespace VRN::CryptoPlayerPrefs {

std::string Utf8ToUtf16Le(std::string_view utf8) {
    const std::u16string units = engine::utf::Utf8ToUtf16(utf8);
    std::string out;
    out.reserve(units.size() * 2);
    for (char16_t u : units) {
        out.push_back(static_cast<char>(u & 0xFF));
        out.push_back(static_cast<char>(u >> 8));
    }
    return out;
}

std::optional<std::string> Utf16LeToUtf8(std::string_view bytes) {
    if (bytes.size() % 2 != 0) return std::nullopt;
    std::u16string units;
    units.reserve(bytes.size() / 2);
    for (size_t i = 0; i < bytes.size(); i += 2)
        units.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                              (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    return engine::utf::Utf16ToUtf8Strict(units);
}

}  // namespace VRN::CryptoPlayerPrefs
