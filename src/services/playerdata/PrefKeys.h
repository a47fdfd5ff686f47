// Key names of the encrypted store that more than one class spells.
#pragma once

struct PrefKeys {
    static constexpr const char* CURRENCY = "coins";
    static constexpr const char* CURRENT_LEVEL = "current_level";
};
