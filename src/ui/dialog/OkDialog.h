// The notice dialog: a title, a message and one Ok button with an optional action.
#pragma once

#include "engine/core/Lifetime.h"
#include "engine/ui/Text.h"
#include "ui/dialog/Dialog.h"

#include <functional>

class OkDialog : public Dialog {
public:
    std::function<void()> onOkClick;
    engine::Handle<engine::Text> title;
    engine::Handle<engine::Text> message;

    virtual void OnOkClick();
};
