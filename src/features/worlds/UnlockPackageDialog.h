// The unlock-world dialog: a watched rewarded video opens a locked world of the current mode.
#pragma once

#include "ui/dialog/Dialog.h"

#include <string>

class UnlockPackageDialog : public Dialog {
public:
    // The world to open; set by the world item before the dialog is shown.
    int worldIndex = 0;

    // The watch-video button.
    void OnUnlock();
    // The reward callback: the advertising module calls it once the video has been watched.
    void OnVideoEarned();
    // What a watched video pays, with or without the dialog: the "buy_item" flag and the world of
    // `mode`, saved at once; the world list on screen, if any, shows it.
    static void Unlock(const std::string& mode, int world);
};
