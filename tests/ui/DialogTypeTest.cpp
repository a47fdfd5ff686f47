// The table of dialog kinds: the names its kinds go by, and the checks that keep a kind from being
// left without a row or a name.
#include "ui/dialog/DialogType.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace {

// Templates are registered under these names and the input scripts print them, so the expected outputs
// of recorded runs rely on them; a kind's value is its template slot.
TEST(DialogKinds, EachKindHasItsNameAndSlotAndIsFoundByItsName) {
    constexpr std::array<std::pair<DialogType, std::string_view>, 15> kKinds{{
        {DialogType::PromoteQuit, "PromoteQuit"},
        {DialogType::PromotePopup, "PromotePopup"},
        {DialogType::QuitGame, "QuitGame"},
        {DialogType::Pause, "Pause"},
        {DialogType::Settings, "Settings"},
        {DialogType::YesNo, "YesNo"},
        {DialogType::Ok, "Ok"},
        {DialogType::Shop, "Shop"},
        {DialogType::InviteFriends, "InviteFriends"},
        {DialogType::RateGame, "RateGame"},
        {DialogType::Win, "Win"},
        {DialogType::UnlockPackage, "UnlockPackage"},
        {DialogType::SkipLevel, "SkipLevel"},
        {DialogType::EnterCode, "EnterCode"},
        {DialogType::Celebration, "Celebration"},
    }};
    EXPECT_EQ(kDialogTypeCount, static_cast<int>(kKinds.size()));
    for (size_t slot = 0; slot < kKinds.size(); ++slot) {
        const auto [type, name] = kKinds[slot];
        EXPECT_EQ(static_cast<size_t>(type), slot) << name;
        EXPECT_EQ(DialogTypeName(type), name);
        EXPECT_EQ(ParseDialogType(name), type) << name;
    }
}

TEST(DialogKinds, WhatIsNoKindHasNoNameAndNoNameOfAKind) {
    for (int value : {-1, kDialogTypeCount, 1000})
        EXPECT_EQ(DialogTypeName(static_cast<DialogType>(value)), "") << value;
    for (std::string_view name : {"", "pause", "Pause ", "Achievements", "DialogController"})
        EXPECT_EQ(ParseDialogType(name), std::nullopt) << name;
}

// Tables with a fault, for the checks beside the real table. A kind missing from the real table does not
// get this far: its switch has no default, and a missing case is an error there.
constexpr std::optional<DialogKind> TwoKinds(DialogType t) {
    switch (static_cast<int>(t)) {
    case 0: return DialogKind{"First"};
    case 1: return DialogKind{"Second"};
    default: return std::nullopt;
    }
}
constexpr std::optional<DialogKind> SecondUnnamed(DialogType t) {
    return static_cast<int>(t) == 1 ? std::optional<DialogKind>(DialogKind{}) : TwoKinds(t);
}
constexpr std::optional<DialogKind> GapBeforeThird(DialogType t) {
    return static_cast<int>(t) == 3 ? std::optional<DialogKind>(DialogKind{"Third"}) : TwoKinds(t);
}
constexpr std::optional<DialogKind> NameTwice(DialogType t) {
    return static_cast<int>(t) == 2 ? std::optional<DialogKind>(DialogKind{"First"}) : TwoKinds(t);
}
constexpr std::optional<DialogKind> FarKind(DialogType t) {
    return static_cast<int>(t) == dialog_kinds::kLastValueLookedAt ? std::optional<DialogKind>(DialogKind{"Far"})
                                                                    : TwoKinds(t);
}

TEST(DialogKindChecks, RefuseAnUnnamedKindAGapAndANameUsedTwice) {
    static_assert(dialog_kinds::Count(TwoKinds) == 2);
    static_assert(dialog_kinds::NumberedWithoutGapsAndNamed(TwoKinds, 2));
    // A kind with a row but an empty name: the fault that showed as "" in the scripts and the log.
    static_assert(dialog_kinds::Count(SecondUnnamed) == 2);
    static_assert(!dialog_kinds::NumberedWithoutGapsAndNamed(SecondUnnamed, 2));
    // A kind past a gap still counts, so the gap is found rather than the kind left out of the slots.
    static_assert(dialog_kinds::Count(GapBeforeThird) == 4);
    static_assert(!dialog_kinds::NumberedWithoutGapsAndNamed(GapBeforeThird, 4));
    static_assert(!dialog_kinds::NumberedWithoutGapsAndNamed(NameTwice, dialog_kinds::Count(NameTwice)));
    static_assert(dialog_kinds::Count(FarKind) == dialog_kinds::kLastValueLookedAt + 1);
    SUCCEED() << "the checks ran while this file compiled";
}

}  // namespace
