// The dialog kinds (each also the index of its template in the dialog controller), the one table of what
// is fixed for each kind, and the show policies.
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
    EnterCode = 13,
    Celebration = 14,
};

// What is fixed for a kind wherever it is opened. How it is shown is not: the same kind is opened with
// different show policies by different callers.
struct DialogKind {
    // The kind's templates are registered under this name, and the root object of every copy carries it;
    // the input scripts and the log print it.
    std::string_view name;
};

// The table of the kinds: one row each. There is no default, and leaving a kind out is an error here, so a
// kind added to DialogType does not compile until it has its row; a value that is no kind has none.
#pragma GCC diagnostic push
#pragma GCC diagnostic error "-Wswitch"
constexpr std::optional<DialogKind> FindDialogKind(DialogType type) {
    switch (type) {
    case DialogType::PromoteQuit: return DialogKind{"PromoteQuit"};
    case DialogType::PromotePopup: return DialogKind{"PromotePopup"};
    case DialogType::QuitGame: return DialogKind{"QuitGame"};
    case DialogType::Pause: return DialogKind{"Pause"};
    case DialogType::Settings: return DialogKind{"Settings"};
    case DialogType::YesNo: return DialogKind{"YesNo"};
    case DialogType::Ok: return DialogKind{"Ok"};
    case DialogType::Shop: return DialogKind{"Shop"};
    case DialogType::InviteFriends: return DialogKind{"InviteFriends"};
    case DialogType::RateGame: return DialogKind{"RateGame"};
    case DialogType::Win: return DialogKind{"Win"};
    case DialogType::UnlockPackage: return DialogKind{"UnlockPackage"};
    case DialogType::SkipLevel: return DialogKind{"SkipLevel"};
    case DialogType::Celebration: return DialogKind{"Celebration"};
    case DialogType::EnterCode: return DialogKind{"EnterCode"};
    }
    return std::nullopt;
}
#pragma GCC diagnostic pop

// The checks on the table; `find` is FindDialogKind (or, in their own test, a table with a fault).
namespace dialog_kinds {

// Values are looked at up to here; the kinds are numbered from 0, far below it.
inline constexpr int kLastValueLookedAt = 1023;

// One more than the highest value that is a kind.
template <class Find>
consteval int Count(Find find) {
    int count = 0;
    for (int v = 0; v <= kLastValueLookedAt; ++v)
        if (find(static_cast<DialogType>(v))) count = v + 1;
    return count;
}

// Every value below the count is a kind (a kind's value is the index of its template slot) with a name of
// its own.
template <class Find>
consteval bool NumberedWithoutGapsAndNamed(Find find, int count) {
    for (int v = 0; v < count; ++v) {
        const std::optional<DialogKind> kind = find(static_cast<DialogType>(v));
        if (!kind || kind->name.empty()) return false;
        for (int w = 0; w < v; ++w)
            if (find(static_cast<DialogType>(w))->name == kind->name) return false;
    }
    return true;
}

}  // namespace dialog_kinds

inline constexpr int kDialogTypeCount = dialog_kinds::Count(FindDialogKind);
static_assert(dialog_kinds::NumberedWithoutGapsAndNamed(FindDialogKind, kDialogTypeCount),
              "every DialogType value from 0 up is a kind with a name no other kind has");

// What happens to the dialog that is current when another one is shown.
enum class DialogShow : int {
    DONT_SHOW_IF_OTHERS_SHOWING = 0,
    REPLACE_CURRENT = 1,
    STACK = 2,
    SHOW_PREVIOUS = 3,
    OVER_CURRENT = 4,
};

// The kind's name from the table; empty for a value that is no kind.
constexpr std::string_view DialogTypeName(DialogType type) {
    const std::optional<DialogKind> kind = FindDialogKind(type);
    return kind ? kind->name : std::string_view{};
}

constexpr std::optional<DialogType> ParseDialogType(std::string_view name) {
    for (int v = 0; v < kDialogTypeCount; ++v)
        if (DialogTypeName(static_cast<DialogType>(v)) == name) return static_cast<DialogType>(v);
    return std::nullopt;
}
