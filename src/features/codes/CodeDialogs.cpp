// The enter-a-code dialog's layout, and the button that opens it.
#include "features/codes/CodeDialogs.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "features/codes/EnterCodeDialog.h"
#include "ui/dialog/DialogArt.h"
#include "ui/dialog/DialogLook.h"
#include "ui/dialog/DialogType.h"
#include "ui/scenes/GenericButtons.h"

#include <memory>

namespace content {
namespace {

using engine::Engine;
using engine::GameObject;
using engine::Vec2;

// The card from its top: the field just under the ribbon, framed so that it reads as a place to type,
// the prompt or the refusal under it, and the buttons at the foot.
constexpr float kHeight = 860;
// Positions count from the card's centre with y upwards: the field spans 90 to 240, the message
// -155 to 15, and the card's top edge lies at 430.
constexpr Vec2 kFieldSize{690, 150};
constexpr float kFieldY = 165;
constexpr float kFieldFrame = 6;
constexpr float kMessageY = -70;
constexpr Vec2 kMessageSize{720, 170};
const engine::Color kFieldBack = engine::Color::White();
const engine::Color kFieldFrameColor = engine::Color::Hex(0xd9b48a);

// Creates the parts in drawing order, since later siblings cover earlier ones, and stores the
// field and the message in the dialog's handles, through which its click methods reach them.
// Returns the frame's root, not the panel that the parts hang on.
GameObject* BuildEnterCode(Engine& e, DialogArt& art, DialogType kind, GameObject* parent) {
    DialogFrame f = BuildDialogFrame(e, art, kind, parent, {kPanelWidth, kHeight}, "输入关卡代码");
    auto* dialog = AttachDialog<EnterCodeDialog>(f);
    auto* close = RoundButton(e, art, "Close", f.panel, {370, kHeight / 2 - 40}, 120, "icons/close", ButtonColor::Pink);
    OnClick(close, dialog, [dialog] { dialog->Close(); });

    // Six units on each side make the frame 702 by 162. It is created before the field at the same
    // centre, so the field's white covers all of it but the border.
    GameObject* frame = Rect(e, "FieldFrame", f.panel, {0, kFieldY}, {kFieldSize.x + 2 * kFieldFrame, kFieldSize.y + 2 * kFieldFrame});
    auto* frameBack = frame->AddComponent<engine::Image>();
    frameBack->color = kFieldFrameColor;
    frameBack->raycastTarget = false;
    GameObject* box = Rect(e, "Field", f.panel, {0, kFieldY}, kFieldSize);
    auto* back = box->AddComponent<engine::Image>();
    back->color = kFieldBack;
    auto* field = box->AddComponent<engine::InputField>();
    // The typed text and the placeholder share one rectangle, 15 units in from the field's sides
    // and 5 from its top and bottom, which leaves 660 by 140.
    engine::Text* text = Label(e, "Text", box, {0, 0}, {kFieldSize.x - 30, kFieldSize.y - 10}, "", 42, kMessageColor, true);
    text->SetWrap(true);
    field->textComponent = text;
    engine::Text* hint = Label(e, "Placeholder", box, {0, 0}, {kFieldSize.x - 30, kFieldSize.y - 10}, "点这里输入代码", 42,
                               engine::Color::Hex(0xb59a7a));
    field->placeholder = hint;
    dialog->field = field;

    engine::Text* message = Label(e, "Message", f.panel, {0, kMessageY}, kMessageSize, EnterCodeDialog::kPrompt, 40, kMessageColor);
    message->SetWrap(true);
    dialog->message = message;

    // -430 + 130 puts the three buttons' centres at -300, which is 130 above the card's lower
    // edge.
    const float footY = -kHeight / 2 + 130;
    auto* paste = WideButton(e, art, "Paste", f.panel, {-kTripleButtonX, footY}, kTripleButtonSize, "粘贴", ButtonColor::Blue);
    auto* cancel = WideButton(e, art, "Cancel", f.panel, {0, footY}, kTripleButtonSize, "取消", ButtonColor::Orange);
    auto* play = WideButton(e, art, "Play", f.panel, {kTripleButtonX, footY}, kTripleButtonSize, "开始", ButtonColor::Green);
    OnClick(paste, dialog, [dialog] { dialog->OnPasteClick(); });
    OnClick(cancel, dialog, [dialog] { dialog->Close(); });
    OnClick(play, dialog, [dialog] { dialog->OnPlayClick(); });
    return f.root;
}

}  // namespace

// Hands over BuildEnterCode as the builder for this dialog type, along with the art it draws from.
void RegisterCodeDialogTemplates(Engine& engine) {
    std::shared_ptr<DialogArt> art = DialogArt::Load(engine);
    RegisterDialogTemplate(engine, art, DialogType::EnterCode, BuildEnterCode);
}

// The button holds no reference to the dialog: its ButtonOpenDialog component names only the type,
// so the template has to be registered by the time it is clicked.
GameObject* EnterCodeButton(Engine& e, GameObject* parent, Vec2 at) {
    std::shared_ptr<DialogArt> art = DialogArt::Load(e);
    engine::Button* button = WideButton(e, *art, "EnterCode", parent, at, kCodeButtonSize, "输入代码", ButtonColor::Purple);
    auto* open = button->gameObject()->AddComponent<ButtonOpenDialog>();
    open->dialogType = DialogType::EnterCode;
    open->dialogShow = DialogShow::REPLACE_CURRENT;
    return button->gameObject();
}

}  // namespace content
