// Showing and closing the imitations of the test display.
#include "services/ads/TKBTestAds.h"

#include "services/ads/BannerArea.h"
#include "services/ads/TKBAdObjects.h"
#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/platform/Screen.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <string>

namespace {

// Shows and hides imitation ad forms and tells whoever asked for one how it ended. A Present call
// shows a form, stores its finish callback and starts a timed routine; the form then ends by that
// routine or by the player. Each ending hides the form, raises a generation counter so that older
// routines find themselves outdated, and empties the stored callback before running it, so it runs
// once. The banner and the patch have no callback; while the banner shows, Update keeps it fitted
// to the window.
void Hide(const engine::Handle<engine::GameObject>& o) {
    if (auto* g = o.get()) g->SetActive(false);
}

bool Showing(const engine::Handle<engine::GameObject>& o) {
    auto* g = o.get();
    return g != nullptr && g->activeSelf();
}

}  // namespace

TKBTestAds::TKBTestAds() {
    AnswerMessage("CloseNativeBanner", [this](const std::string&) { CloseNativeBanner(); });
    AnswerMessage("CloseNativePatch", [this](const std::string&) { CloseNativePatch(); });
    AnswerMessage("CloseNativeInterstitial", [this](const std::string&) { CloseNativeInterstitial(); });
}

void TKBTestAds::Awake() {
    // Another object of this name wins: the newcomer destroys itself and returns before it can be
    // renamed or kept across scenes.
    if (TKBAdObjects::FindOther(engine(), "TKBTestAds", gameObject()) != nullptr) {
        engine().Destroy(gameObject());
        return;
    }
    gameObject()->SetName("TKBTestAds");
    if (gameObject()->parent() == nullptr) gameObject()->DontDestroyOnLoad();
}

engine::SpriteRef TKBTestAds::RandomPicture() {
    // The pick below indexes 0 to 3 only, so a shorter list gives no picture and a longer one
    // never uses the entries after the fourth.
    if (ads.size() < 4) {
        engine::Log::WarningF("ads: the test display has {} pictures, needs 4; shown without one", ads.size());
        return nullptr;
    }
    std::uniform_int_distribution<int> pick(0, 3);
    return ads[static_cast<size_t>(pick(random_))];
}

// Callers start this without awaiting it, so a form is active again before their own call returns.
engine::Routine TKBTestAds::NothingAfter(double seconds) { co_await engine::WaitForSeconds(seconds); }

void TKBTestAds::ShowOn(engine::GameObject* form, engine::GameObject* pictureHolder) {
    if (form == nullptr) return;
    form->SetActive(false);
    engine::StartRoutine(this, NothingAfter(0.5));
    if (pictureHolder != nullptr)
        if (auto* image = pictureHolder->GetComponent<engine::Image>()) image->SetSprite(RandomPicture());
    form->SetActive(true);
}

void TKBTestAds::ShowNativeBanner() {
    auto* banner = nativeBanner.get();
    if (banner == nullptr) return;
    banner->SetActive(false);
    engine::StartRoutine(this, NothingAfter(0.5));
    PlaceBanner();
    if (auto* image = banner->GetComponent<engine::Image>()) image->SetSprite(RandomPicture());
    banner->SetActive(true);
}

// Stretches the banner along the bottom edge of its parent and converts the strip's height from
// pixels to canvas units. On a canvas 1080 units high and a screen 2160 pixels high, a 200-pixel
// strip becomes 200 * 0.5 = 100 units.
void TKBTestAds::PlaceBanner() {
    auto* banner = nativeBanner.get();
    auto* rt = banner != nullptr ? banner->GetComponent<engine::RectTransform>() : nullptr;
    if (rt == nullptr) return;
    auto& screen = engine().Service<engine::Screen>();
    // The area every screen keeps clear, in the units of the canvas the banner is drawn on.
    const engine::RectTransform* canvas = rt;
    // Keeps overwriting on the way up, so it ends with the outermost RectTransform, whose height
    // spans the whole canvas.
    for (engine::GameObject* o = banner->parent(); o != nullptr; o = o->parent())
        if (auto* up = o->GetComponent<engine::RectTransform>()) canvas = up;
    const BannerArea area = BannerArea::For(screen.width(), screen.height(), screen.dpi());
    const float unitsPerPixel = screen.height() > 0 ? canvas->rect().height / static_cast<float>(screen.height()) : 1;
    const engine::Vec2 size{0, area.height * unitsPerPixel};
    // Update comes here each frame while the banner shows; an unchanged layout is left alone.
    if (rt->anchorMin() == engine::Vec2(0, 0) && rt->anchorMax() == engine::Vec2(1, 0) && rt->sizeDelta() == size) return;
    rt->Set({0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, size);
}

void TKBTestAds::Update() {
    // A window resized while the banner shows: it keeps to the area the screens keep clear.
    if (bannerShowing()) PlaceBanner();
}

void TKBTestAds::ShowFullVideo() {
    auto* form = fullVideo.get();
    ShowOn(form, form ? form->FindInDescendants("Picture") : nullptr);
}
void TKBTestAds::ShowNativePatch() { ShowOn(nativePatch.get(), nativePatch.get()); }

void TKBTestAds::ShowNativeInterstitial(int param) {
    // Kept for CloseNativeInterstitial, which puts it in the message sent when no callback is
    // waiting.
    nowNativeInterstitialParam = param;
    auto* form = nativeInterstitial.get();
    ShowOn(form, form ? form->FindInDescendants("Panel") : nullptr);
}

void TKBTestAds::CloseNativeBanner() { Hide(nativeBanner); }
void TKBTestAds::CloseNativePatch() { Hide(nativePatch); }

// Ends the interstitial for the close button, the timeout and the "CloseNativeInterstitial"
// message alike. A stored callback takes the place of the message to "TKBVessaAdMananger", so a
// close is reported one way or the other.
void TKBTestAds::CloseNativeInterstitial() {
    Hide(nativeInterstitial);
    ++interstitialGeneration_;
    // Emptied before the call, so a callback that presents the next interstitial does not have its
    // new finish wiped or run early.
    if (Finish finish = std::exchange(interstitialFinish_, {})) {
        finish(Outcome::Closed);
        return;
    }
    engine().SendMessage("TKBVessaAdMananger", "NativeInterstitialClose", std::to_string(nowNativeInterstitialParam));
}

void TKBTestAds::PlayVideo() { engine::Log::Info("播放"); }

// --- the simulated host's side -------------------------------------------------------------------------

void TKBTestAds::PresentInterstitial(int param, double closeAfterSeconds, Finish finish) {
    // A second show before the first closed: the first still gets its close, as a host would send.
    if (Finish previous = std::exchange(interstitialFinish_, {})) previous(Outcome::Closed);
    ShowNativeInterstitial(param);
    interstitialFinish_ = std::move(finish);
    // The raised generation outdates the timer of an earlier show. With 1 s timeouts and shows at
    // 0 and 0.5 s, the first timer wakes at 1 s, finds a newer generation and leaves the form open
    // until 1.5 s.
    engine::StartRoutine(this, AutoClose(closeAfterSeconds, ++interstitialGeneration_));
}

engine::Routine TKBTestAds::AutoClose(double seconds, int generation) {
    co_await engine::WaitForSecondsRealtime(seconds);
    if (generation == interstitialGeneration_ && interstitialShowing()) CloseNativeInterstitial();
}

void TKBTestAds::PresentRewardedVideo(int /*param*/, double seconds, Finish finish) {
    // A video still waiting for its end is reported as Closed, which the simulated host turns into
    // a failure without reward.
    if (Finish previous = std::exchange(videoFinish_, {})) previous(Outcome::Closed);
    ShowFullVideo();
    PlayVideo();
    videoFinish_ = std::move(finish);
    // Rounded up to whole seconds, so 4.2 counts down from 5; zero or less completes without a
    // wait.
    countdownLeft_ = std::max(0, static_cast<int>(std::ceil(seconds)));
    if (auto* t = countdown.get()) t->SetText(std::to_string(countdownLeft_));
    engine::StartRoutine(this, Countdown(countdownLeft_, ++videoGeneration_));
}

// Lowers the label once per real second and completes the video at 0; from 2 the label reads 2, 1,
// 0. The generation is checked after each wait, so a countdown whose video was closed or replaced
// stops without touching the label of the next one.
engine::Routine TKBTestAds::Countdown(int seconds, int generation) {
    for (int left = seconds; left > 0; --left) {
        co_await engine::WaitForSecondsRealtime(1.0);
        if (generation != videoGeneration_) co_return;
        countdownLeft_ = left - 1;
        if (auto* t = countdown.get()) t->SetText(std::to_string(countdownLeft_));
    }
    if (generation == videoGeneration_) EndVideo(Outcome::Completed);
}

void TKBTestAds::EndVideo(Outcome outcome) {
    // Stops the countdown of a video closed early before it can report Completed as well.
    ++videoGeneration_;
    Hide(fullVideo);
    if (Finish finish = std::exchange(videoFinish_, {})) finish(outcome);
}

void TKBTestAds::CloseByPlayer() {
    // A press while the form is hidden is ignored; without this test it would still send a close
    // message.
    if (interstitialShowing()) CloseNativeInterstitial();
}

void TKBTestAds::CloseVideo() {
    if (videoShowing()) EndVideo(Outcome::Closed);
}

bool TKBTestAds::interstitialShowing() const { return Showing(nativeInterstitial); }
bool TKBTestAds::videoShowing() const { return Showing(fullVideo); }
bool TKBTestAds::bannerShowing() const { return Showing(nativeBanner); }
