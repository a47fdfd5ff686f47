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

    // Keeps affectedByAd clear of a bottom banner: lifted while one is shown, back down once it goes;
    // lifted again by the new height when the window's size changes, and the lift moves with
    // affectedByAd when the layout points it at another rectangle.
    void ApplyBannerVisibility(bool visible);
    // The banner's height (BannerArea: 50 dp, at most 15 % of the window) in canvas units of canvasRt.
    float BannerHeight() const;
    // For a layout that has just set affectedByAd's offsets afresh (without the lift): lifts it again.
    void BannerAreaLaidOut();
    void Update() override;

private:
    float bannerLift_ = 0;  // canvas units liftedArea_'s bottom edge is raised by now
    bool bannerVisible_ = false;
    engine::Handle<engine::RectTransform> liftedArea_;
};
