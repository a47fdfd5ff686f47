// The unlock-world dialog: a watched rewarded video opens a locked world of the current mode.
#pragma once

#include "screens/dialog/Dialog.h"

class UnlockPackageDialog : public Dialog {
public:
    // The world to open; set by the world item before the dialog is shown.
    int worldIndex = 0;

    // The watch-video button.
    void OnUnlock();
    // The reward callback: the advertising module calls it once the video has been watched.
    void OnVideoEarned();
};
