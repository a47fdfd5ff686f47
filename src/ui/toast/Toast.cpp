// The toast queue, its timing and the background fitted to the text.
#include "ui/toast/Toast.h"

#include "services/achievements/GameAchievements.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/routine/Timer.h"
#include "engine/ui/Text.h"

void Toast::Awake() {
    instance = this;
    // The scene's toast tells of every achievement reward paid while it is the scene's toast: one
    // notice for all a win paid, which no other notice in the queue can push out.
    Tarnwick::GameAchievements::rewardsPaid.Add(this, [this](const std::vector<Tarnwick::Achievement>& paid) {
        if (instance.get() != this || paid.empty()) return;
        ShowKeptMessage(RewardNotice(paid), kRewardSeconds);
    });
    if (!anim) anim = GetComponent<engine::Animator>();
}

float Toast::Now() const { return static_cast<float>(engine().time().time); }

void Toast::ShowMessage(engine::TextContent msg, float duration) {
    queue.push_back({std::move(msg), duration, Now()});
    ShowNext();
}

void Toast::ShowKeptMessage(engine::TextContent msg, float duration) {
    queue.push_back({std::move(msg), duration, Now(), true});
    ShowNext();
}

engine::TextContent Toast::RewardNotice(const std::vector<Tarnwick::Achievement>& paid) {
    if (paid.empty()) return {};
    long long gems = 0;
    for (const auto& a : paid) gems += a.reward.number;
    const auto first = engine::TextArg::Message(paid.front().description);
    if (paid.size() == 1) return engine::TextContent::Format("成就达成：{}  +{}宝石", {first, gems});
    return engine::TextContent::Format("成就达成：{}等{}项  +{}宝石", {first, paid.size(), gems});
}

void Toast::ShowNext() {
    while (!queue.empty() && !isShowing) {
        AToast next = std::move(queue.front());
        queue.pop_front();
        if (!next.keep && next.requestTime < Now() - kMaxWaitSeconds) continue;
        Show(next);
    }
}

void Toast::Show(const AToast& toast) {
    SetChildrenActive(true);
    SetMessage(toast.msg);
    if (anim) anim->SetBool("show", true);
    engine::Timer::Schedule(this, toast.duration, [this] { Hide(); });
    isShowing = true;
}

void Toast::SetMessage(const engine::TextContent& msg) {
    engine::RectTransform* rt = messageTransform.get();
    engine::Text* text = rt != nullptr ? rt->GetComponent<engine::Text>() : nullptr;
    if (text == nullptr) return;
    if (baseFontSize_ <= 0) baseFontSize_ = text->fontSize();
    text->SetFontSize(baseFontSize_);
    text->SetContent(msg);
    // The text's size is known once it has been laid out, at the next frame.
    engine::Timer::Schedule(this, 0, [this] { FitBackground(); });
}

void Toast::FitBackground() {
    engine::RectTransform* m = messageTransform.get();
    engine::Text* t = m != nullptr ? m->GetComponent<engine::Text>() : nullptr;
    engine::RectTransform* bg = backgroundTransform.get();
    if (t == nullptr || bg == nullptr) return;
    const float padding = kBackgroundPadding + capsWidth;
    float width = t->preferredWidth();
    // Never wider than the screen: a long message is set smaller rather than run off both edges.
    const auto* screen = bg->gameObject()->parent() != nullptr
                             ? bg->gameObject()->parent()->GetComponent<engine::RectTransform>()
                             : nullptr;
    const float room = screen != nullptr ? screen->rect().width - 2 * screenMargin - padding : 0;
    if (room > 0 && width > room) {
        t->SetFontSize(t->fontSize() * room / width);
        width = t->preferredWidth();
    }
    bg->SetSizeWithCurrentAnchors(0, width + padding);
    // The text's own rectangle follows, so the line is centred in the background whatever its length.
    m->SetSizeWithCurrentAnchors(0, width + kBackgroundPadding);
}

void Toast::Hide() {
    if (anim) anim->SetBool("show", false);
    engine::Timer::Schedule(this, kHideSeconds, [this] { CompleteHide(); });
}

void Toast::CompleteHide() {
    SetChildrenActive(false);
    isShowing = false;
    ShowNext();
}

void Toast::SetChildrenActive(bool active) {
    for (const auto& child : gameObject()->children()) child->SetActive(active);
}
