// The layout of the celebration after a mode's last level.
#include "features/daily/DailyDialogs.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "features/daily/CelebrationDialog.h"
#include "ui/dialog/DialogArt.h"
#include "ui/dialog/DialogLook.h"
#include "ui/dialog/DialogType.h"

#include <memory>

namespace content {
namespace {

using engine::Engine;
using engine::GameObject;
using engine::Vec2;

// The celebration card, in panel units from its centre: the star under the ribbon, the mode's line,
// the three totals, the reward and the buttons at the foot, evenly spread.
constexpr float kCelebrationHeight = 1120;
// The card is 1120 high, so y runs from 560 at its top edge to -560 at its foot.
constexpr float kStarY = 370;
constexpr float kModeLineY = 235;
// Rows step down from here by kTotalStep: 115, 10 and -95. A row is 90 high, so 15 units stay free
// between rows, and the third ends at -140, above the reward line's top at -170.
constexpr float kFirstTotalY = 115;
constexpr float kTotalStep = 105;
// The name spans x -310 to -30 and the value -20 to 320, so widening either one by more than 10
// units on its inner side makes them overlap.
constexpr float kTotalLabelX = -170;
constexpr float kTotalValueX = 150;
constexpr Vec2 kTotalLabelSize{280, 90};
constexpr Vec2 kTotalValueSize{340, 90};
constexpr float kRewardY = -215;
constexpr float kButtonFootY = 140;

// Returns only the value's text, empty for now, so the caller can hand it to the dialog to fill
// in. The name beside it stays fixed.
engine::Text* TotalRow(Engine& e, GameObject* panel, const char* name, const char* label, int row) {
    const float y = kFirstTotalY - kTotalStep * static_cast<float>(row);
    Label(e, std::string(name) + "Label", panel, {kTotalLabelX, y}, kTotalLabelSize, label, 50, kMessageColor);
    return Label(e, std::string(name) + "Value", panel, {kTotalValueX, y}, kTotalValueSize, "", 60, kMessageColor, true);
}

GameObject* BuildCelebration(Engine& e, DialogArt& art, DialogType kind, GameObject* parent) {
    DialogFrame f = BuildDialogFrame(e, art, kind, parent, {kPanelWidth, kCelebrationHeight}, "恭喜通关");
    auto* dialog = AttachDialog<CelebrationDialog>(f);
    Picture(e, art, "Star", f.panel, {0, kStarY}, {150, 150}, "pieces/star", engine::Color::Hex(0xf6c343));
    // Written by the dialog's start step from the stored totals.
    dialog->modeLine = Label(e, "ModeLine", f.panel, {0, kModeLineY}, {760, 80}, "", 50, kMessageColor, true);
    dialog->starsValue = TotalRow(e, f.panel, "Stars", "星星", 0);
    dialog->movesValue = TotalRow(e, f.panel, "Moves", "总步数", 1);
    dialog->daysValue = TotalRow(e, f.panel, "Days", "游戏天数", 2);
    Picture(e, art, "Gem", f.panel, {-280, kRewardY}, {90, 90}, "pieces/gem", engine::Color::Hex(0x66c6e8));
    dialog->rewardLine = Label(e, "Reward", f.panel, {40, kRewardY}, {560, 90}, "", 52, kMessageColor, true);
    // Measured from the card's foot, -560 + 140 = -420, so the buttons follow when the card's
    // height changes.
    const float footY = -kCelebrationHeight / 2 + kButtonFootY;
    auto* home = WideButton(e, art, "Home", f.panel, {-kPairButtonX, footY}, kPairButtonSize, "主页", ButtonColor::Orange);
    auto* daily = WideButton(e, art, "Daily", f.panel, {kPairButtonX, footY}, kPairButtonSize, "每日关卡", ButtonColor::Green);
    OnClick(home, dialog, [dialog] { dialog->OnHomeClick(); });
    OnClick(daily, dialog, [dialog] { dialog->OnDailyClick(); });
    return f.root;
}

}  // namespace

// Has to run before a DialogController is made, since the controller takes up only the templates
// registered by then.
void RegisterDailyDialogTemplates(Engine& engine) {
    std::shared_ptr<DialogArt> art = DialogArt::Load(engine);
    RegisterDialogTemplate(engine, art, DialogType::Celebration, BuildCelebration);
}

}  // namespace content
