// The yes/no question dialog: a title, a message and two answers, each with an optional action.
#pragma once

#include "engine/core/Lifetime.h"
#include "engine/ui/Text.h"
#include "ui/dialog/Dialog.h"

#include <functional>

class YesNoDialog : public Dialog {
public:
    std::function<void()> onYesClick;
    std::function<void()> onNoClick;
    engine::Handle<engine::Text> title;
    engine::Handle<engine::Text> message;

    virtual void OnYesClick();
    virtual void OnNoClick();
};
