// Finds the font file for the game's Chinese texts: an explicit file, else a CJK face from fontconfig.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

struct FontFace {
    std::filesystem::path file;
    int index = 0;       // face inside a collection (.ttc)
    std::string family;  // for the log line
};

class FontLocator {
public:
    // A face that covers 中 and 游 (both common in the game's texts), Noto Sans CJK SC preferred, regular
    // weight preferred. The lookup goes by charset because a language query (':lang=zh') can match a
    // Latin-only font on some machines.
    static std::optional<FontFace> FindCjkFace();
    // `overrideFile` when given and readable, else FindCjkFace(). Logs one line either way it fails.
    static std::optional<FontFace> Resolve(const std::optional<std::filesystem::path>& overrideFile);
};

}  // namespace engine
