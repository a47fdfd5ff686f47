// Creation and start steps shared by the scene controllers.
#include "ui/scenes/BaseController.h"

#include "engine/core/Engine.h"
#include "services/ads/BannerArea.h"
#include "services/ads/TKBGlobal.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/PlayerPrefs.h"
#include "services/playerdata/CPlayerPrefs.h"
#include "ui/scenes/GameMaster.h"

void BaseController::Awake() {
    if (!GameMaster::instance && !gameMaster.empty()) engine().Instantiate(gameMaster);
    // The tweens of this engine are two-dimensional already; nothing to switch.
    CPlayerPrefs::useRijndael(true);
    engine().Service<engine::ApplicationService>().onApplicationPause.Add(this,
                                                                          [this](bool p) { OnApplicationPause(p); });
}

void BaseController::Start() {
    engine::PlayerPrefs::Save();
    if (Music::instance) Music::instance->Play(music);
    if (AdmobController* ads = AdmobController::instance.get()) {
        ApplyBannerVisibility(ads->IsBannerVisible());
        ads->onBannerChanged.Add(this, [this](bool visible) { ApplyBannerVisibility(visible); });
    }
}

float BaseController::BannerHeight() const {
    const auto& screen = engine().Service<engine::Screen>();
    const engine::RectTransform* canvas = canvasRt.get();
    if (canvas == nullptr || screen.height() <= 0) return 0;
    const BannerArea area = BannerArea::For(screen.width(), screen.height(), screen.dpi());
    return canvas->rect().height / static_cast<float>(screen.height()) * area.height;
}

void BaseController::ApplyBannerVisibility(bool visible) {
    bannerVisible_ = visible;
    // Lifted once however often "shown" is reported, and lowered by the same amount when the banner
    // goes, so repeated notices never walk the area up the screen.
    engine::RectTransform* area = affectedByAd.get();
    if (engine::RectTransform* old = liftedArea_.get(); old != nullptr && old != area && bannerLift_ != 0) {
        engine::Vec2 min = old->offsetMin();
        min.y -= bannerLift_;
        old->SetOffsetMin(min);
    }
    if (liftedArea_.get() != area) bannerLift_ = 0;
    liftedArea_ = area;
    if (area == nullptr) return;
    const float wanted = visible ? BannerHeight() : 0;
    if (wanted == bannerLift_) return;
    engine::Vec2 min = area->offsetMin();
    min.y += wanted - bannerLift_;
    area->SetOffsetMin(min);
    bannerLift_ = wanted;
}

void BaseController::BannerAreaLaidOut() {
    bannerLift_ = 0;
    liftedArea_ = affectedByAd;
    ApplyBannerVisibility(bannerVisible_);
}

void BaseController::Update() {
    // Another window shape (or canvas scale) gives the banner another height in canvas units; another
    // rectangle to lift takes the lift over. Both are a comparison when nothing changed.
    if (!bannerVisible_ && bannerLift_ == 0) return;
    ApplyBannerVisibility(bannerVisible_);
}

void BaseController::OnApplicationPause(bool) { engine::PlayerPrefs::Save(); }
