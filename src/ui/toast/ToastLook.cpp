// Building the toast and the praise badge.
#include "ui/toast/ToastLook.h"

#include "ui/dialog/DialogLook.h"
#include "engine/anim/Animator.h"
#include "engine/tween/Easing.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/toast/Compliment.h"
#include "ui/toast/Toast.h"

#include <algorithm>
#include <string>

namespace content {

namespace {

// Above the bottom edge, clear of a banner advertisement.
constexpr float kToastY = 420;
constexpr float kToastRise = 90;
constexpr float kToastHeight = 130;
constexpr float kBadgeY = 260;

// A rise of 0 puts the panel at 420 - 90 = 330 and a rise of 1 at its resting height of 420.
// OutBack passes 1 before it settles, so the panel briefly goes a little higher.
void SetToastLook(engine::Animator& a, float rise, float alpha) {
    engine::GameObject* root = a.gameObject();
    // Found by name: the child made in BuildToast must keep the name "Background", or the panel
    // fades without sliding.
    if (engine::GameObject* bg = root->FindChild("Background"))
        if (auto* rt = bg->GetComponent<engine::RectTransform>()) rt->SetAnchoredPosition({0, kToastY - kToastRise * (1 - rise)});
    if (auto* group = root->GetComponent<engine::CanvasGroup>()) group->SetAlpha(alpha);
}

// Scale acts on the "Badge" child, while alpha acts on the root's group and so fades picture and
// words together.
void SetBadgeLook(engine::Animator& a, float scale, float alpha) {
    engine::GameObject* root = a.gameObject();
    if (engine::GameObject* badge = root->FindChild("Badge")) badge->SetLocalScale({scale, scale, 1});
    if (auto* group = root->GetComponent<engine::CanvasGroup>()) group->SetAlpha(alpha);
}

// The CanvasGroup added here is also what SetToastLook and SetBadgeLook fade; without it their
// alpha would have no effect.
engine::GameObject* ScreenCanvas(engine::Engine& e, std::string_view name, engine::GameObject* parent, int order) {
    engine::GameObject* root = e.CreateObject(std::string(name), parent);
    root->AddComponent<engine::RectTransform>();
    root->AddComponent<engine::Canvas>()->sortingOrder = order;
    root->AddComponent<engine::CanvasScaler>()->FollowScreenShape();
    root->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;  // notices never take touches
    return root;
}

}  // namespace

std::shared_ptr<const engine::AnimatorController> ToastAnimator() {
    // Built on the first call and shared afterwards. The state callbacks capture nothing and work
    // on the animator they are handed, so one controller can serve several toasts.
    static const std::shared_ptr<const engine::AnimatorController> shared = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        c->AddState("Hidden", 0, [](engine::Animator& a, float) { SetToastLook(a, 0, 0); });
        // Alpha runs at twice the pace of the slide: 0.5 at t = 0.25 and full from t = 0.5 on,
        // where min holds it at 1.
        c->AddState("In", kToastSlideSeconds,
                    [](engine::Animator& a, float t) { SetToastLook(a, engine::ease::OutBack(t), std::min(1.f, t * 2)); });
        c->AddState("Shown", 0, [](engine::Animator& a, float) { SetToastLook(a, 1, 1); });
        // Starts from the full look of "Shown", then sinks and fades to the look of "Hidden", so
        // neither end of the state jumps.
        c->AddState("Out", kToastSlideSeconds,
                    [](engine::Animator& a, float t) { SetToastLook(a, 1 - engine::ease::InSine(t), 1 - t); });
        c->AddBool("show", false);
        c->AddTransition("Hidden", "In").When("show", true);
        // Lets a toast whose time ends during the slide-in leave at once, without passing through
        // "Shown".
        c->AddTransition("In", "Out").When("show", false);
        c->AddTransition("In", "Shown").AtEnd();
        c->AddTransition("Shown", "Out").When("show", false);
        // "Out" has no way back to "In", so a "show" set during the slide-out takes effect only
        // once "Hidden" is reached.
        c->AddTransition("Out", "Hidden").AtEnd();
        return c;
    }();
    return shared;
}

std::shared_ptr<const engine::AnimatorController> ComplimentAnimator() {
    static const std::shared_ptr<const engine::AnimatorController> shared = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        c->AddState("Idle", 0, [](engine::Animator& a, float) { SetBadgeLook(a, 0, 0); });
        // The badge pops up in the first fifth, holds until 0.8, then grows and fades. At t = 0.9
        // it is halfway through that last part, with scale 1.075 and alpha 0.5.
        c->AddState("Show", kComplimentSeconds, [](engine::Animator& a, float t) {
            constexpr float kPop = 0.2f, kFade = 0.8f;
            if (t < kPop)
                SetBadgeLook(a, engine::ease::OutBack(t / kPop), 1);
            else if (t < kFade)
                SetBadgeLook(a, 1, 1);
            else
                SetBadgeLook(a, 1 + 0.15f * (t - kFade) / (1 - kFade), 1 - (t - kFade) / (1 - kFade));
        });
        c->AddTrigger("show");
        c->AddTransition("Idle", "Show").OnTrigger("show");
        // The return to "Idle" is what allows the next praise, as Compliment::IsIdle asks for that
        // state by name.
        c->AddTransition("Show", "Idle").AtEnd();
        return c;
    }();
    return shared;
}

engine::GameObject* BuildToast(engine::Engine& e, DialogArt& art, engine::GameObject* parent) {
    engine::GameObject* root = ScreenCanvas(e, "Toast", parent, kToastSortingOrder);
    // Added ahead of Toast, whose Awake looks for an animator on its own object.
    root->AddComponent<engine::Animator>(ToastAnimator());
    auto* toast = root->AddComponent<Toast>();

    engine::GameObject* bg = e.CreateObject("Background", root);
    auto* bgRect = bg->AddComponent<engine::RectTransform>();
    // The width of 600 is just a start; Toast::FitBackground sets it anew for each message.
    bgRect->Set({0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, kToastY}, {600, kToastHeight});
    auto* image = bg->AddComponent<engine::Image>();
    image->raycastTarget = false;
    if (auto sprite = art.Get("ui/toast")) {
        image->SetSprite(sprite);
        image->type = engine::Image::Type::Sliced;
        // The sliced ends keep their width when the panel stretches, so the text needs that much
        // more room: borders of 40 and 40 give 80, and FitBackground then adds 30 + 80 = 110 to
        // the text's width.
        toast->capsWidth = sprite->borderLeft + sprite->borderRight;
    } else {
        // Without the picture a plain dark panel is used, and capsWidth stays 0 because there are
        // no rounded ends to clear.
        image->color = engine::Color(0.15f, 0.12f, 0.1f, 0.85f);
    }
    engine::Text* text = Label(e, "Message", bg, {0, 2}, {1000, kToastHeight - 20}, "", 48, engine::Color::White());
    // FitBackground sizes the panel from the width of a single line and shrinks the font when that
    // is too wide, so the text must not wrap first.
    text->SetWrap(false);
    toast->backgroundTransform = bgRect;
    toast->messageTransform = text->rectTransform();
    // Only the child is switched off. The root stays active with the Toast component, which
    // switches its children on when a message is shown.
    bg->SetActive(false);
    return root;
}

engine::GameObject* BuildCompliment(engine::Engine& e, DialogArt& art, engine::GameObject* parent) {
    engine::GameObject* root = ScreenCanvas(e, "Compliment", parent, kComplimentSortingOrder);
    root->AddComponent<engine::Animator>(ComplimentAnimator());
    auto* compliment = root->AddComponent<Compliment>();

    engine::GameObject* badge = Rect(e, "Badge", root, {0, kBadgeY}, {640, 320});
    auto* picture = badge->AddComponent<engine::Image>();
    picture->raycastTarget = false;
    compliment->sRenderer = picture;
    // The manifest's text area of every badge is its banner, centred on the picture.
    compliment->label = Label(e, "Words", badge, {0, 0}, {420, 100}, "", 64, engine::Color::White(), true);
    // Both lists must follow the order of Compliment::Type, whose value is used as the index:
    // Great is 3 and picks the fourth picture and the fourth words.
    static constexpr const char* kKinds[] = {"Threehit", "Fourhit", "GoodJob", "Great", "Welldone", "Excellent", "Awesome"};
    compliment->words = {"三连击！", "四连击！", "干得好！", "太棒了！", "做得好！", "真出色！", "了不起！"};
    // Each kind adds an entry, even if its picture is not found, so a gap cannot shift the later
    // ones.
    for (const char* kind : kKinds) compliment->sprites.push_back(art.Get(std::string("compliments/") + kind));
    picture->SetSprite(compliment->sprites.front());
    return root;
}

}  // namespace content
