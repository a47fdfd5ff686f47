// The layouts of the level-complete, skip-level and unlock-world dialogs.
#include "ui/dialog/DialogArt.h"
#include "ui/dialog/DialogLook.h"
#include "features/play/GameScene.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "ui/audio/Sound.h"
#include "ui/dialog/DialogType.h"
#include "features/play/SkipLevelDialog.h"
#include "features/play/WinDialog.h"

#include <memory>
#include <string>

namespace content {
namespace {

using engine::Engine;
using engine::GameObject;
using engine::Vec2;

// The level-complete dialog's three buttons side by side (panel units).
constexpr Vec2 kWinButtonSize{250, 140};
constexpr float kWinButtonStep = 275;
constexpr float kWinButtonFootY = 140;

GameObject* BuildWin(Engine& e, DialogArt& art, DialogType kind, GameObject* parent) {
    const float h = 940;
    DialogFrame f = BuildDialogFrame(e, art, kind, parent, {kPanelWidth, h}, "过关啦");
    auto* dialog = AttachDialog<WinDialog>(f);
    Picture(e, art, "StarSlots", f.panel, {0, 170}, {640, 120}, "ui/win_star_slots", engine::Color::Hex(0xd9c39a));
    // Over the three backs of the slots picture; the middle one sits higher.
    const Vec2 at[3] = {{-200, 167}, {0, 180}, {200, 167}};
    const float side[3] = {100, 116, 100};
    for (size_t i = 0; i < 3; ++i) {
        GameObject* star = Picture(e, art, "Star" + std::to_string(i + 1), f.panel, at[i], {side[i], side[i]},
                                   "pieces/star", engine::Color::Hex(0xf6c343));
        dialog->stars[i] = star->GetComponent<engine::Image>();
    }
    // Written by the dialog's start step, a frame after it was shown.
    dialog->levelName = Label(e, "LevelName", f.panel, {0, -40}, {700, 100}, "", 72, kMessageColor, true);
    dialog->praise = Label(e, "Praise", f.panel, {0, -130}, {760, 70}, WinDialog::kArrivedText, 46, kMessageColor);
    // Replay, Levels and Next in a row at the foot, Next (the way on) on the right.
    const float footY = -h / 2 + kWinButtonFootY;
    auto* replay = WideButton(e, art, "Replay", f.panel, {-kWinButtonStep, footY}, kWinButtonSize, "重玩", ButtonColor::Orange);
    auto* levels = WideButton(e, art, "Levels", f.panel, {0, footY}, kWinButtonSize, "关卡", ButtonColor::Blue);
    auto* next = WideButton(e, art, "Next", f.panel, {kWinButtonStep, footY}, kWinButtonSize, "下一关", ButtonColor::Green);
    OnClick(replay, dialog, [dialog] { dialog->OnReplayClick(); });
    OnClick(levels, dialog, [dialog] { dialog->OnLevelsClick(); });
    OnClick(next, dialog, [dialog] { dialog->OnNextClick(); });
    dialog->nextButton = next->gameObject();
    return f.root;
}

GameObject* BuildSkipLevel(Engine& e, DialogArt& art, DialogType kind, GameObject* parent) {
    const float h = 660;
    DialogFrame f = BuildDialogFrame(e, art, kind, parent, {kPanelWidth, h}, "跳过关卡");
    auto* dialog = AttachDialog<SkipLevelDialog>(f);
    Picture(e, art, "Gem", f.panel, {0, 130}, {110, 110}, "pieces/gem", engine::Color::Hex(0x66c6e8));
    engine::Text* message = Label(e, "Message", f.panel, {0, -10}, {720, 150}, "花费 {0} 宝石跳过本关？", 52, kMessageColor);
    message->SetWrap(true);
    dialog->message = message;
    auto* no = WideButton(e, art, "No", f.panel, {-kPairButtonX, -h / 2 + 130}, kPairButtonSize, "取消", ButtonColor::Orange);
    auto* yes = WideButton(e, art, "Yes", f.panel, {kPairButtonX, -h / 2 + 130}, kPairButtonSize, "跳过", ButtonColor::Green);
    OnClick(no, dialog, [dialog] { dialog->Close(); });
    // OnYes plays the click itself.
    yes->onClick.Add(dialog, [dialog] { dialog->OnYes(); });
    return f.root;
}

}  // namespace

void RegisterGameDialogTemplates(Engine& engine) {
    std::shared_ptr<DialogArt> art = DialogArt::Load(engine);
    RegisterDialogTemplate(engine, art, DialogType::Win, BuildWin);
    RegisterDialogTemplate(engine, art, DialogType::SkipLevel, BuildSkipLevel);
}

}  // namespace content
