// The skip-level dialog: pay the skip price in gems to count the level as solved.
#pragma once

#include "engine/core/Lifetime.h"
#include "engine/ui/Text.h"
#include "ui/dialog/Dialog.h"

class SkipLevelDialog : public Dialog {
public:
    static constexpr const char* kNotEnoughGems = "没有足够的宝石";
    static constexpr float kToastSeconds = 2;

    // Authored as a pattern with "{0}" where the price goes.
    engine::Handle<engine::Text> message;

    // The confirm button.
    void OnYes();

protected:
    void Start() override;
};
