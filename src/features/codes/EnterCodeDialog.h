// The enter-a-code dialog: a level code typed or pasted, played, or refused with the reason.
#pragma once

#include "engine/core/Lifetime.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "ui/dialog/Dialog.h"

#include <string>

class EnterCodeDialog : public Dialog {
public:
    static constexpr const char* kPrompt = "输入或粘贴别人分享的关卡代码";
    static constexpr const char* kNothingToPaste = "剪贴板里没有文字";

    engine::Handle<engine::InputField> field;
    // Under the field: the prompt, or why the code was refused.
    engine::Handle<engine::Text> message;

    // Play: the field's code on the game screen, or the reason it cannot be played under the field.
    void OnPlayClick();
    // Paste: the clipboard's text into the field.
    void OnPasteClick();

private:
    void Say(const engine::TextContent& text, bool refusal);
};
