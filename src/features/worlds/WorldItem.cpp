// A world entry: its lock state, its progress text and its tap.
#include "features/worlds/WorldItem.h"
#include "ui/scenes/SceneIds.h"

#include "engine/platform/Log.h"
#include "engine/ui/Button.h"
#include "services/playerdata/Prefs.h"
#include "rules/Const.h"
#include "ui/audio/Sound.h"
#include "ui/dialog/DialogController.h"
#include "features/worlds/UnlockPackageDialog.h"
#include "ui/scenes/SceneLoading.h"


#include <fmt/format.h>

namespace {
}

// Shows one world's lock state or progress and turns a tap into either level select or the unlock
// dialog. Start takes the world number from the item's place among its siblings, so reordering the
// items changes which world each one opens.
void WorldItem::Start() {
    if (auto* b = GetComponent<engine::Button>()) b->onClick.Add(this, [this] { OnClick(); });
    world = gameObject()->SiblingIndex();
    UpdateUI();
}

void WorldItem::UpdateUI() {
    const std::string mode = Prefs::currentMode();
    isUnlocked = Prefs::IsWorldUnlocked(mode, world);
    if (lockedImage) lockedImage->SetActive(!isUnlocked);
    // A locked world leaves its progress text untouched.
    if (isUnlocked && progress)
        progress->SetText(fmt::format("{}/{}", Prefs::GetUnlockedLevel(mode, world), Const::NUMLEVEL));
}

void WorldItem::OnClick() {
    // This is the state cached by the last UpdateUI, so a newly unlocked world needs a refresh
    // before a tap opens it.
    if (isUnlocked) {
        Prefs::currentWorld(world);
        SceneLoading::LoadScene(content::kLevelSelectScene, true);
        Sound::PlayButtonClick();
        return;
    }
    OpenUnlockDialog();
    Sound::PlayButtonClick();
}

void WorldItem::OpenUnlockDialog() {
    if (!DialogController::instance) {
        engine::Log::Error("world select has no dialog controller for the unlock dialog");
        return;
    }
    auto* dialog = DialogController::instance->GetDialogAs<UnlockPackageDialog>(DialogType::UnlockPackage);
    if (dialog == nullptr) return;
    // Set before showing, since the dialog's Start puts this number into its message.
    dialog->worldIndex = world;
    DialogController::instance->ShowDialog(dialog, DialogShow::REPLACE_CURRENT);
}
