// The test display: imitations of the ad forms on the tools canvas (banner, interstitial, rewarded video
// with a countdown, native interstitial, patch) for runs without the Android host.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

#include <functional>
#include <random>
#include <vector>

class TKBTestAds : public engine::Component {
public:
    // How an imitation shown for a host ended: closed by the player (or by its own timeout), or, for a
    // rewarded video, watched to the end of its countdown.
    enum class Outcome { Closed, Completed };
    using Finish = std::function<void(Outcome)>;

    TKBTestAds();

    int nowNativeInterstitialParam = 0;
    engine::Handle<engine::GameObject> nativeBanner;
    engine::Handle<engine::GameObject> nativeInterstitial;  // its child "Panel" carries the picture
    engine::Handle<engine::GameObject> nativePatch;
    engine::Handle<engine::GameObject> fullVideo;
    engine::Handle<engine::Text> countdown;  // on fullVideo: the seconds left
    std::vector<engine::SpriteRef> ads;      // at least four pictures

    void ShowNativeBanner();
    void ShowFullVideo();
    void ShowNativeInterstitial(int param);
    void ShowNativePatch();
    void CloseNativeBanner();
    void CloseNativePatch();
    void CloseNativeInterstitial();
    void PlayVideo();

    // --- the simulated host's side --------------------------------------------------------------------
    // An interstitial imitation that the player closes with its button; after `closeAfterSeconds` of
    // real time it closes itself (as a player who waited would), so unattended runs go on. `finish` then
    // reports the close instead of the native-interstitial message.
    void PresentInterstitial(int param, double closeAfterSeconds, Finish finish);
    // A rewarded video counting down `seconds` of real time: Completed at the end, Closed when the
    // player closes it first.
    void PresentRewardedVideo(int param, double seconds, Finish finish);
    // The close button of the interstitial or the video, as the player presses it.
    void CloseByPlayer();
    void CloseVideo();

    bool interstitialShowing() const;
    bool videoShowing() const;
    bool bannerShowing() const;
    int countdownSeconds() const { return countdownLeft_; }

protected:
    void Awake() override;
    void Update() override;

private:
    // Lays the banner over BannerArea: the bottom strip of the window the screens keep clear.
    void PlaceBanner();
    engine::SpriteRef RandomPicture();
    void ShowOn(engine::GameObject* form, engine::GameObject* pictureHolder);
    engine::Routine NothingAfter(double seconds);
    engine::Routine AutoClose(double seconds, int generation);
    engine::Routine Countdown(int seconds, int generation);
    void EndVideo(Outcome outcome);

    std::minstd_rand random_{std::random_device{}()};
    Finish interstitialFinish_;
    Finish videoFinish_;
    int interstitialGeneration_ = 0;
    int videoGeneration_ = 0;
    int countdownLeft_ = 0;
};
