// The behaviour every scene controller shares: the persistent holder, the encrypted store, the flush
// and the scene's music.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Lifetime.h"
#include "engine/ui/RectTransform.h"
#include "ui/audio/Music.h"

#include <string>

class BaseController : public engine::Component {
public:
    // Template of the persistent holder, made when none exists yet; empty: this scene makes none.
    std::string gameMaster;
    // The scene's background track; None keeps whatever plays.
    Music::Type music = Music::Type::None;
    engine::Handle<engine::RectTransform> canvasRt;
    // The area lifted above a bottom banner; may be unset.
    engine::Handle<engine::RectTransform> affectedByAd;

protected:
    void Awake() override;
    void Start() override;
    // Paused and resumed alike: whatever the player did so far reaches the disk.
    virtual void OnApplicationPause(bool pause);

    // Keeps affectedByAd clear of a bottom banner: lifted while one is shown, back down once it goes.
    void ApplyBannerVisibility(bool visible);
    // A 50 dp banner in canvas units of canvasRt.
    float BannerHeight() const;

private:
    float bannerLift_ = 0;  // canvas units affectedByAd's bottom edge is raised by now
};
