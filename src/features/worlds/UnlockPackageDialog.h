// The unlock-world dialog: a watched rewarded video opens a locked world of the current mode.
#pragma once

#include "engine/core/Lifetime.h"
#include "engine/ui/Text.h"
#include "ui/dialog/Dialog.h"

#include <string>

class UnlockPackageDialog : public Dialog {
public:
    // Names the world it opens, as the world cards do ("{0}" is the world's number).
    static constexpr const char* kMessage = "观看一段视频，\n即可解锁世界 {0}";

    // The world to open; set by the world item before the dialog is shown.
    int worldIndex = 0;
    engine::Handle<engine::Text> message;

    // The watch-video button.
    void OnUnlock();
    // The reward callback: the advertising module calls it once the video has been watched.
    void OnVideoEarned();
    // What a watched video pays, with or without the dialog: the "buy_item" flag and the world of
    // `mode`, saved at once; the world list on screen, if any, shows it.
    static void Unlock(const std::string& mode, int world);

protected:
    void Start() override;
};
