// The base of every dialog: shown with its "show" animation, closed after its "hide" clip, then destroyed.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Lifetime.h"
#include "engine/routine/Routine.h"
#include "ui/dialog/DialogType.h"

#include <optional>
#include <string>

// An animation clip as far as a dialog needs it: closing waits its length.
struct AnimationClip {
    std::string name;
    float length = 0;  // seconds
};

class Dialog : public engine::Component {
public:
    // Taken from the dialog's own object when not set. Triggers "show" and "hide", resting state "Idle".
    engine::Handle<engine::Animator> anim;
    // Without one, a close completes at once.
    std::optional<AnimationClip> hidingAnimation;
    engine::Event<Dialog*> onDialogOpened;
    engine::Event<Dialog*> onDialogClosed;       // before the object is destroyed
    engine::Event<> onDialogCompleteClosed;      // after the object has been destroyed
    DialogType dialogType = DialogType::PromoteQuit;
    bool enableEscape = true;

    virtual void Show();
    virtual void Close();
    // What the back key does to the top dialog; closing it, unless a dialog answers the key otherwise.
    virtual void OnBackKey() { Close(); }
    // Deactivates at once, no animation and no callbacks (a dialog stacked under another).
    void Hide();
    bool IsIdle() const;
    bool IsShowing() const { return isShowing; }
    // Close has started and not yet completed (the hide clip is running).
    bool IsClosing() const { return closing_; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    virtual void OnDialogCompleteClosed();

private:
    void CompleteClose();
    engine::Routine CompleteCloseAfterRealtime(double seconds);

    bool isShowing = false;
    bool closing_ = false;
    int completeClosedSubscription_ = 0;
};
