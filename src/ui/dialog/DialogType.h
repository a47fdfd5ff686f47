// The dialog kinds (each also the index of its template in the dialog controller) and the show policies.
#pragma once

#include <optional>
#include <string_view>

enum class DialogType : int {
    PromoteQuit = 0,
    PromotePopup = 1,
    QuitGame = 2,
    Pause = 3,
    Settings = 4,
    YesNo = 5,
    Ok = 6,
    Shop = 7,
    InviteFriends = 8,
    RateGame = 9,
    Win = 10,
    UnlockPackage = 11,
    SkipLevel = 12,
};
inline constexpr int kDialogTypeCount = 13;

// What happens to the dialog that is current when another one is shown.
enum class DialogShow : int {
    DONT_SHOW_IF_OTHERS_SHOWING = 0,
    REPLACE_CURRENT = 1,
    STACK = 2,
    SHOW_PREVIOUS = 3,
    OVER_CURRENT = 4,
};

// The kind's name as written above ("Pause"); dialog templates are registered under these names.
std::string_view DialogTypeName(DialogType type);
std::optional<DialogType> ParseDialogType(std::string_view name);
