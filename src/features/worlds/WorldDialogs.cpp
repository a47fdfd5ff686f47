// The world select screen's dialog: the unlock-world dialog's layout.
#include "features/worlds/WorldSelectScene.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "features/worlds/UnlockPackageDialog.h"
#include "ui/dialog/DialogArt.h"
#include "ui/dialog/DialogLook.h"
#include "ui/dialog/DialogType.h"

#include <memory>

namespace content {
namespace {

using engine::Engine;
using engine::GameObject;

// Lays out the unlock-world dialog and registers it as the template for DialogType::UnlockPackage.
// The builder creates the frame, attaches the dialog component, then wires the close and watch
// buttons to it and returns the root.
GameObject* BuildUnlockPackage(Engine& e, DialogArt& art, DialogType kind, GameObject* parent) {
    const float h = 700;
    DialogFrame f = BuildDialogFrame(e, art, kind, parent, {kPanelWidth, h}, "解锁世界");
    auto* dialog = AttachDialog<UnlockPackageDialog>(f);
    // Heights are measured from the panel's middle: with h = 700 this button sits at y 310, and
    // the watch button below at -220.
    auto* close = RoundButton(e, art, "Close", f.panel, {370, h / 2 - 40}, 120, "icons/close", ButtonColor::Pink);
    OnClick(close, dialog, [dialog] { dialog->Close(); });
    Picture(e, art, "Lock", f.panel, {0, 140}, {130, 130}, "pieces/lock", engine::Color::Hex(0xb0894f));
    // Written by the dialog's start step, which knows the world.
    engine::Text* message =
        Label(e, "Message", f.panel, {0, -20}, {720, 150}, "", 50, kMessageColor);
    message->SetWrap(true);
    // The dialog's Start writes through this handle; left unset, the label would stay empty.
    dialog->message = message;
    auto* watch = WideButton(e, art, "Watch", f.panel, {0, -h / 2 + 130}, {480, 140}, "观看视频", ButtonColor::Green);
    // OnUnlock plays the click itself.
    watch->onClick.Add(dialog, [dialog] { dialog->OnUnlock(); });
    return f.root;
}

}  // namespace

void RegisterWorldDialogTemplates(Engine& engine) {
    // One shared set of art is loaded here and handed to the registration along with the builder.
    std::shared_ptr<DialogArt> art = DialogArt::Load(engine);
    RegisterDialogTemplate(engine, art, DialogType::UnlockPackage, BuildUnlockPackage);
}

}  // namespace content
