// The message catalogues built into the program: po/*.po as they were at build time.
#pragma once

#include <cstddef>
#include <string_view>

namespace lang {

struct EmbeddedPo {
    std::string_view language;  // the file's name without .po: "en"
    std::string_view name;      // "en.po", for messages
    std::string_view text;
};

extern const EmbeddedPo kEmbeddedPo[];
extern const std::size_t kEmbeddedPoCount;

}  // namespace lang
