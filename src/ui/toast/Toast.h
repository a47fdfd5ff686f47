// The one-line notice panel: requests queue up and are shown one after another, each for its time.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Lifetime.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/achievements/Achievements.h"

#include <deque>
#include <string>
#include <string_view>
#include <vector>

class Toast : public engine::Component {
public:
    struct AToast {
        engine::TextContent msg;  // a message id, or a pattern with its values
        float duration = 0;     // seconds on screen
        float requestTime = 0;  // engine time when asked for
        bool keep = false;      // never dropped for waiting (it tells of gems paid)
    };
    // A request that waited longer than this behind others is dropped when its turn comes.
    static constexpr float kMaxWaitSeconds = 2;
    // How long the notice of achievement rewards stays.
    static constexpr float kRewardSeconds = 2.5f;
    // The slide-out's length: the next toast starts after it.
    static constexpr double kHideSeconds = 0.75;
    // The background is this much wider than the text, plus `capsWidth`.
    static constexpr float kBackgroundPadding = 30;
    // The background picture's rounded ends (left and right border together), which text must not
    // reach into; 0 for a plain background.
    float capsWidth = 0;
    // Canvas units kept free at each side of the screen; a longer message is set smaller to fit.
    float screenMargin = 30;

    static inline engine::Handle<Toast> instance;

    engine::Handle<engine::RectTransform> backgroundTransform;
    engine::Handle<engine::RectTransform> messageTransform;  // holds the message's Text
    // The toast object's own animator unless set; its bool "show" slides the panel in and out.
    engine::Handle<engine::Animator> anim;
    bool isShowing = false;
    std::deque<AToast> queue;

    void ShowMessage(engine::TextContent msg, float duration);
    void SetMessage(const engine::TextContent& msg);
    // Queues a notice that waits its turn however long that takes.
    void ShowKeptMessage(engine::TextContent msg, float duration);

    // The one line that tells of the achievements one win (or one collection) paid: the first one's
    // description, how many there were when more than one, and the gems of them all.
    static engine::TextContent RewardNotice(const std::vector<Tarnwick::Achievement>& paid);

protected:
    void Awake() override;

private:
    void ShowNext();
    void Show(const AToast& toast);
    void Hide();
    void CompleteHide();
    void SetChildrenActive(bool active);
    float Now() const;
    void FitBackground();

    float baseFontSize_ = 0;  // the authored size, before any message was set smaller
};
