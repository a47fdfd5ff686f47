// The persistent holder's content: the screen fader over everything, the effect and music players,
// the return notifications.
#include "ui/scenes/GameMasterContent.h"
#include "ui/widgets/SceneKit.h"

#include "ui/TemplateNames.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "services/notifications/NotificationController.h"
#include "ui/scenes/GameMaster.h"
#include "ui/scenes/ScreenFader.h"

#include <memory>

namespace content {
namespace {

using namespace scenekit;
using engine::Animator;
using engine::AnimatorController;

// Above every scene canvas and dialog.
constexpr int kFaderSortingOrder = 1000;
// The darkening is a little shorter than the fader's timing, so the state machine rests in
// "ScreenFader_Out" before the load it precedes (and the reveal is over before the cover goes).
constexpr float kFadeClipSeconds = 0.3f;
constexpr engine::Color kFadeColor = engine::Color::Hex(0x10202c, 0);

void SetCoverAlpha(Animator& a, float alpha) {
    if (auto* image = a.GetComponent<engine::Image>()) image->color.a = alpha;
}

std::shared_ptr<const AnimatorController> FaderController() {
    auto c = std::make_shared<AnimatorController>();
    c->AddState("ScreenFader_In", 0, [](Animator& a, float) { SetCoverAlpha(a, 0); });
    c->AddState("ScreenFader_FadingOut", kFadeClipSeconds, [](Animator& a, float t) { SetCoverAlpha(a, t); });
    c->AddState(ScreenFader::kOutState, 0, [](Animator& a, float) { SetCoverAlpha(a, 1); });
    c->AddState("ScreenFader_FadingIn", kFadeClipSeconds, [](Animator& a, float t) { SetCoverAlpha(a, 1 - t); });
    c->AddTrigger(ScreenFader::kFadeOutTrigger);
    c->AddTrigger(ScreenFader::kFadeInTrigger);
    c->AddTransition("ScreenFader_FadingOut", ScreenFader::kOutState).AtEnd();
    c->AddTransition("ScreenFader_FadingIn", "ScreenFader_In").AtEnd();
    c->AddTransition("", "ScreenFader_FadingOut").OnTrigger(ScreenFader::kFadeOutTrigger);
    c->AddTransition("", "ScreenFader_FadingIn").OnTrigger(ScreenFader::kFadeInTrigger);
    return c;
}

engine::GameObject* BuildGameMaster(engine::Engine& engine, engine::GameObject* parent) {
    engine::GameObject* root = engine.CreateObject("GameMaster", parent);
    root->AddComponent<GameMaster>();
    // Here, not in one scene, so a run pays the return gifts and schedules them on leaving whatever
    // scene it starts at.
    root->AddComponent<NotificationController>();

    engine::GameObject* canvas = ScreenCanvas(engine, "FaderCanvas", kFaderSortingOrder);
    canvas->SetParent(root);
    engine::GameObject* fader = Fill(engine, canvas, "ScreenFader");
    auto* cover = fader->AddComponent<engine::Image>();
    cover->color = kFadeColor;
    cover->SetEnabled(false);  // the cover takes touches only while it is shown
    static const auto controller = FaderController();
    fader->AddComponent<Animator>(controller)->updateMode = Animator::UpdateMode::UnscaledTime;
    fader->AddComponent<ScreenFader>();

    // The players live here rather than in each scene, so a track goes on across the menus.
    engine.Instantiate(kSoundTemplate, root);
    engine.Instantiate(kMusicTemplate, root);
    return root;
}

}  // namespace

void RegisterGameMasterTemplate(engine::Engine& engine) {
    engine.RegisterTemplate(kGameMasterTemplate, BuildGameMaster);
}

}  // namespace content
