// Choosing and popping up a praise badge.
#include "ui/toast/Compliment.h"

#include "engine/platform/Log.h"

#include <random>

// Starts a praise only while the animator rests in "Idle"; a request made at another time is
// dropped, not queued. Show and ShowRandom choose an index, and ShowIndex sets picture and words
// before it fires the trigger.
void Compliment::Awake() {
    if (!anim) anim = GetComponent<engine::Animator>();
}

bool Compliment::IsIdle() const { return anim && anim->IsInState("Idle"); }

void Compliment::Show(Type kind) {
    if (!IsIdle()) return;
    const auto index = static_cast<size_t>(kind);
    if (index >= sprites.size()) {
        engine::Log::WarningF("compliment: no picture for kind {}", static_cast<int>(kind));
        return;
    }
    ShowIndex(index);
}

void Compliment::ShowRandom() {
    // The empty test also protects the range below, where size() - 1 would wrap around.
    if (!IsIdle() || sprites.empty()) return;
    std::random_device seed;
    std::uniform_int_distribution<size_t> pick(0, sprites.size() - 1);
    ShowIndex(pick(seed));
}

void Compliment::ShowIndex(size_t index) {
    if (sRenderer) sRenderer->SetSprite(sprites[index]);
    if (label && index < words.size()) label->SetText(words[index]);
    // Used without a test because both callers have passed IsIdle, which is false when there is no
    // animator.
    anim->SetTrigger("show");
}
