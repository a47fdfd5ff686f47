// The small generic buttons that scenes place on their layouts, and the key-driven scene change.
#pragma once

#include "engine/core/Component.h"
#include "engine/platform/Input.h"
#include "ui/dialog/DialogType.h"
#include "ui/scenes/BackKey.h"
#include "ui/widgets/MyButton.h"

#include <functional>
#include <string>

class ButtonPlay : public MyButton {
public:
    int gotoIndex = 1;
    bool useScreenFader = false;

protected:
    void OnButtonClick() override;
};

// With useKeyCode, keyCode going down works as a click unless a dialog is current.
class ButtonGotoScene : public MyButton {
public:
    int sceneIndex = 0;
    bool useScreenFader = false;
    bool useKeyCode = false;
    engine::KeyCode keyCode = engine::KeyCode::Escape;

protected:
    void Start() override;
    void Update() override;
    void OnButtonClick() override;

private:
    BackKeyWatch backKey_;
};

class ButtonReplay : public MyButton {
public:
    bool showConfirmDialog = false;
    // With showConfirmDialog: asks only while this says there is something to lose (unset: always).
    std::function<bool()> confirmWhen;
    bool useScreenFader = false;

    void Replay();

protected:
    void OnButtonClick() override;
};

class ButtonPause : public MyButton {
protected:
    void OnButtonClick() override;
};

class ButtonOpenDialog : public MyButton {
public:
    DialogType dialogType = DialogType::Settings;
    DialogShow dialogShow = DialogShow::DONT_SHOW_IF_OTHERS_SHOWING;

protected:
    void OnButtonClick() override;
};

class ButtonQuitGame : public MyButton {
protected:
    void OnButtonClick() override;
};

class ButtonRate : public MyButton {
protected:
    void OnButtonClick() override;
};

// The address is the game setting "moreGamesUrl". When no browser can open it, a toast says so.
class ButtonMoreGames : public MyButton {
public:
    static constexpr const char* kAddressSetting = "moreGamesUrl";
    static constexpr const char* kNotOpenedText = "无法打开链接：没有可用的浏览器";
    static constexpr float kToastSeconds = 2;

protected:
    void Start() override;
    void OnButtonClick() override;

private:
    void SayNotOpened();
    std::string requested_;
    int notices_ = 0;
};

class ButtonFacebookPage : public MyButton {
public:
    std::string facebookPageID;

protected:
    void OnButtonClick() override;
};

// A scene change without a button: the back key of a screen that shows none.
class GotoScene : public engine::Component {
public:
    int sceneIndex = 0;
    bool useScreenFader = false;
    bool useKeyCode = false;
    engine::KeyCode keyCode = engine::KeyCode::Escape;

    virtual void LoadScene();

protected:
    void Start() override;
    void Update() override;

private:
    BackKeyWatch backKey_;
};
