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

// The level-complete card, from its top: the stars under the ribbon, the level's name, the praise and
// the star moves, the level's code on a strip of its own with its copy button, and the buttons.
constexpr float kWinHeight = 1040;
constexpr float kWinStarsY = 265;
constexpr float kCodeStripY = -180;
constexpr Vec2 kCodeStripSize{720, 130};
const engine::Color kCodeStripColor = engine::Color::Hex(0xf3e0c0);

GameObject* BuildWin(Engine& e, DialogArt& art, DialogType kind, GameObject* parent) {
    const float h = kWinHeight;
    DialogFrame f = BuildDialogFrame(e, art, kind, parent, {kPanelWidth, h}, "过关啦");
    auto* dialog = AttachDialog<WinDialog>(f);
    Picture(e, art, "StarSlots", f.panel, {0, kWinStarsY}, {640, 120}, "ui/win_star_slots", engine::Color::Hex(0xd9c39a));
    // Over the three backs of the slots picture; the middle one sits higher.
    const Vec2 at[3] = {{-200, kWinStarsY - 3}, {0, kWinStarsY + 10}, {200, kWinStarsY - 3}};
    const float side[3] = {100, 116, 100};
    for (size_t i = 0; i < 3; ++i) {
        GameObject* star = Picture(e, art, "Star" + std::to_string(i + 1), f.panel, at[i], {side[i], side[i]},
                                   "pieces/star", engine::Color::Hex(0xf6c343));
        dialog->stars[i] = star->GetComponent<engine::Image>();
    }
    // Written by the dialog's start step, a frame after it was shown.
    dialog->levelName = Label(e, "LevelName", f.panel, {0, 115}, {700, 100}, "", 72, kMessageColor, true);
    dialog->praise = Label(e, "Praise", f.panel, {0, 25}, {760, 70}, WinDialog::kArrivedText, 46, kMessageColor);
    dialog->starMoves = Label(e, "StarMoves", f.panel, {0, -45}, {760, 56}, "", 38, kMessageColor);
    // The level's code, to share, and the button that copies it.
    GameObject* strip = Rect(e, "CodeStrip", f.panel, {0, kCodeStripY}, kCodeStripSize);
    auto* stripBack = strip->AddComponent<engine::Image>();
    stripBack->color = kCodeStripColor;
    stripBack->raycastTarget = false;
    Label(e, "CodeCaption", f.panel, {-95, kCodeStripY + 32}, {500, 40}, "关卡代码", 28, kMessageColor);
    dialog->code = Label(e, "Code", f.panel, {-95, kCodeStripY - 20}, {500, 70}, "", 30, kMessageColor);
    dialog->code->SetWrap(true);
    auto* copy = WideButton(e, art, "CopyCode", f.panel, {250, kCodeStripY}, {190, 96}, "复制", ButtonColor::Purple);
    OnClick(copy, dialog, [dialog] { dialog->OnCopyCodeClick(); });
    dialog->copyButton = copy->gameObject();
    // Replay, Levels and Next in a row at the foot, Next (the way on) on the right.
    const float footY = -h / 2 + 130;
    auto* replay = WideButton(e, art, "Replay", f.panel, {-kTripleButtonX, footY}, kTripleButtonSize, "重玩", ButtonColor::Orange);
    auto* levels = WideButton(e, art, "Levels", f.panel, {0, footY}, kTripleButtonSize, "关卡", ButtonColor::Blue);
    auto* next = WideButton(e, art, "Next", f.panel, {kTripleButtonX, footY}, kTripleButtonSize, "下一关", ButtonColor::Green);
    OnClick(replay, dialog, [dialog] { dialog->OnReplayClick(); });
    OnClick(levels, dialog, [dialog] { dialog->OnLevelsClick(); });
    OnClick(next, dialog, [dialog] { dialog->OnNextClick(); });
    dialog->nextButton = next->gameObject();
    dialog->replayButton = replay->gameObject();
    dialog->levelsButton = levels->gameObject();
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
