// Names of the dialog kinds.
#include "ui/dialog/DialogType.h"

#include <array>

namespace {

constexpr std::array<std::string_view, kDialogTypeCount> kNames = {
    "PromoteQuit", "PromotePopup", "QuitGame", "Pause", "Settings", "YesNo", "Ok",
    "Shop", "InviteFriends", "RateGame", "Win", "UnlockPackage", "SkipLevel",
};

}  // namespace

std::string_view DialogTypeName(DialogType type) {
    // An enum value can be cast from any int, so the range is tested before indexing: -1 gives an
    // empty name.
    const int i = static_cast<int>(type);
    return i >= 0 && i < kDialogTypeCount ? kNames[static_cast<size_t>(i)] : std::string_view{};
}

// The match is exact and case-sensitive: "Pause" is found at index 3, "pause" gives nullopt.
std::optional<DialogType> ParseDialogType(std::string_view name) {
    for (int i = 0; i < kDialogTypeCount; ++i)
        if (kNames[static_cast<size_t>(i)] == name) return static_cast<DialogType>(i);
    return std::nullopt;
}
