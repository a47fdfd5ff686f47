// The sound switch as an on/off picture button.
#pragma once

#include "ui/widgets/MyButton.h"

class ButtonSoundToggle : public TButton {
protected:
    void Start() override;
    void OnButtonClick() override;
};
