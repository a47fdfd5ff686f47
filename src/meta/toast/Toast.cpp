// The toast queue, its timing and the background fitted to the text.
#include "meta/toast/Toast.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/routine/Timer.h"
#include "engine/ui/Text.h"

// Shows queued messages one at a time. ShowMessage queues and calls ShowNext, Show displays and
// schedules Hide, and CompleteHide frees the slot and calls ShowNext again; isShowing guards the
// slot throughout.
void Toast::Awake() {
    instance = this;
    if (!anim) anim = GetComponent<engine::Animator>();
}

float Toast::Now() const { return static_cast<float>(engine().time().time); }

void Toast::ShowMessage(std::string_view msg, float duration) {
    queue.push_back({std::string(msg), duration, Now()});
    ShowNext();
}

void Toast::ShowNext() {
    while (!queue.empty() && !isShowing) {
        AToast next = std::move(queue.front());
        queue.pop_front();
        // A message that waited longer than kMaxWaitSeconds is dropped, and the loop tries the
        // next one.
        if (next.requestTime < Now() - kMaxWaitSeconds) continue;
        Show(next);
    }
}

void Toast::Show(const AToast& toast) {
    SetChildrenActive(true);
    SetMessage(toast.msg);
    if (anim) anim->SetBool("show", true);
    engine::Timer::Schedule(this, toast.duration, [this] { Hide(); });
    // Ends the loop in ShowNext, so later messages stay queued.
    isShowing = true;
}

void Toast::SetMessage(std::string_view msg) {
    engine::RectTransform* rt = messageTransform.get();
    engine::Text* text = rt != nullptr ? rt->GetComponent<engine::Text>() : nullptr;
    if (text == nullptr) return;
    text->SetText(msg);
    // The text's size is known once it has been laid out, at the next frame.
    engine::Timer::Schedule(this, 0, [this] {
        // Looked up again, since either object may be gone by the time the timer fires.
        engine::RectTransform* m = messageTransform.get();
        engine::Text* t = m != nullptr ? m->GetComponent<engine::Text>() : nullptr;
        if (t != nullptr && backgroundTransform)
            backgroundTransform->SetSizeWithCurrentAnchors(0, t->preferredWidth() + kBackgroundPadding);
    });
}

void Toast::Hide() {
    if (anim) anim->SetBool("show", false);
    // isShowing stays true during this delay, so the next message cannot start while this one is
    // still animating out.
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
