// A level entry's state from the stored progress, and its tap.
#include "features/levels/LevelButton.h"
#include "ui/scenes/SceneIds.h"

#include "engine/ui/Button.h"
#include "services/playerdata/Prefs.h"
#include "ui/audio/Sound.h"
#include "ui/scenes/SceneLoading.h"

#include <string>

namespace {


void Show(const engine::Handle<engine::GameObject>& o, bool shown) {
    if (o) o->SetActive(shown);
}

}  // namespace

void LevelButton::Start() {
    // The index is the cell's place among its siblings, so the buttons must stand in level order
    // with nothing else under their parent.
    level = gameObject()->SiblingIndex();
    if (levelName) levelName->SetText(std::to_string(level + 1));

    const int u = Prefs::unlockedLevel();
    const bool open = level <= u;
    // With u = 4, levels 0 to 3 show the passed picture, level 4 the current one, and levels from
    // 5 on the locked one, with number, star base and button interaction switched off.
    if (background) background->SetSprite(level < u ? passed : level == u ? current : locked);
    auto* b = GetComponent<engine::Button>();
    if (b != nullptr) b->SetInteractable(open);
    if (levelName) levelName->gameObject()->SetActive(open);
    Show(starsBack, open);
    Show(stars, level < u);

    const int s = Prefs::GetNumStar(Prefs::currentWorld(), level);
    Show(star1, s > 0);
    Show(star2, s > 1);
    Show(star3, s > 2);

    if (b != nullptr) b->onClick.Add(this, [this] { OnClick(); });
}

void LevelButton::OnClick() {
    Prefs::currentLevel(level);
    SceneLoading::LoadScene(content::kGameScene, true);
    Sound::PlayButtonClick();
}
