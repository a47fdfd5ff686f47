// The music switch as an on/off picture button.
#pragma once

#include "screens/scenes/MyButton.h"

class ButtonMusicToggle : public TButton {
protected:
    void Start() override;
    void OnButtonClick() override;
};
