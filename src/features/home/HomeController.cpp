// Home screen behaviour.
#include "features/home/HomeController.h"
#include "rules/Modes.h"
#include "ui/scenes/SceneIds.h"

#include "services/ads/TKBPlacements.h"
#include "engine/platform/Log.h"
#include "engine/tween/Tweening.h"
#include "services/playerdata/CUtils.h"
#include "services/playerdata/ConfigController.h"
#include "services/playerdata/Prefs.h"
#include "features/daily/DailyPlay.h"
#include "services/playerdata/DailyProgress.h"
#include "services/playerdata/ModeCompletion.h"
#include "rules/Const.h"
#include "ui/audio/Sound.h"
#include "ui/audio/Utils.h"
#include "ui/scenes/SceneLoading.h"

namespace {


// Guards mode names read back from the settings: one the table doesn't know gets no daily offer
// and is never stored as the current mode.
bool IsMode(const std::string& mode) { return Modes::Find(mode) != nullptr; }

}  // namespace

void HomeController::Start() {
    BaseController::Start();
    // The mode's id doubles as the index into modeIcons, so that list must follow the ids. An
    // unknown stored name falls back to the default mode's icon, and an index past the list leaves
    // the picture the scene was built with.
    if (playIcon) {
        const Modes::Mode* mode = Modes::Find(Prefs::continuePlayMode());
        const auto index = static_cast<std::size_t>(mode != nullptr ? mode->id : Modes::kDefaultSelectedMode);
        if (index < modeIcons.size()) playIcon->SetSprite(modeIcons[index]);
    }
    if (engine::GameObject* play = playButton.get()) {
        // Start shifts Play 5 units left, and after a 0.4 s wait the tween moves it by the same 5
        // to the right, so it ends where the layout put it. The two distances must stay equal.
        play->SetPosition(play->position() - engine::Vec3{kPlaySlide, 0, 0});
        engine::tween::MoveBy(play, {kPlaySlide, 0, 0}, kPlaySlideSeconds)
            .SetDelay(kPlaySlideSeconds)
            .SetEase(engine::ease::OutBack);
    }
    Tarnwick::Utils::SetMusic();
    TKBAdManager::StartHomeScreenAds();
}

// The mode cases return because SelectMode plays the click itself; leaving by break would sound it
// twice. An unknown index only clicks.
void HomeController::OnClick(int index) {
    switch (index) {
        case CLASSIC:
            SelectMode(Level::LevelMode::Classic);
            return;
        case STAR:
            SelectMode(Level::LevelMode::Star);
            return;
        case FACEBOOK:
            CUtils::SetLikeFbPage(ConfigController::Config().facebookPageID);
            break;
        default:
            break;
    }
    Sound::PlayButtonClick();
}

void HomeController::SelectMode(Level::LevelMode mode) {
    Prefs::currentMode(Modes::Of(mode).name);
    TKBAdManager::RequestInterstitial();
    SceneLoading::LoadScene(content::kWorldSelectScene, true);
    Sound::PlayButtonClick();
}

// The home caption asks this too, so the text and what Play does agree. A completed mode whose
// continue position is an earlier level still gives false, and Play opens that level.
bool HomeController::PlayOffersDaily() {
    const std::string mode = Prefs::continuePlayMode();
    return IsMode(mode) && ModeCompletion::IsComplete(mode) &&
           ModeCompletion::IsLastLevel(Prefs::continuePlayWorld(), Prefs::continuePlayLevel());
}

void HomeController::OnPlayClick() {
    // The daily branch returns before the continue position is copied into the current mode, world
    // and level.
    if (PlayOffersDaily()) {
        if (engine::GameObject* play = playButton.get())
            engine::tween::MoveBy(play, {kPlaySlide, 0, 0}, kPlaySlideSeconds).SetEase(engine::ease::InBack);
        TKBAdManager::RequestInterstitial();
        DailyPlay::Start(engine(), DailyProgress::Today());
        Sound::PlayButtonClick();
        return;
    }
    const std::string mode = Prefs::continuePlayMode();
    const int world = Prefs::continuePlayWorld();
    const int level = Prefs::continuePlayLevel();
    // A continue position past the last world (stored by an older run) or otherwise outside the
    // levels has no board to open: Play then leads to that mode's world select instead.
    const bool playable = IsMode(mode) && world >= 0 && world < Const::NUMWORLD && level >= 0 &&
                          level < Const::NUMLEVEL;
    if (playable) {
        Prefs::currentMode(mode);
        Prefs::currentWorld(world);
        Prefs::currentLevel(level);
    } else {
        engine::Log::WarningF("continue position {}/{}/{} has no level; opening world select", mode, world, level);
        // A known mode with, say, world equal to NUMWORLD is still selected; an unknown name
        // leaves the current mode as it was.
        if (IsMode(mode)) Prefs::currentMode(mode);
    }
    if (engine::GameObject* play = playButton.get())
        engine::tween::MoveBy(play, {kPlaySlide, 0, 0}, kPlaySlideSeconds).SetEase(engine::ease::InBack);
    TKBAdManager::RequestInterstitial();
    SceneLoading::LoadScene(playable ? content::kGameScene : content::kWorldSelectScene, true);
    Sound::PlayButtonClick();
}
