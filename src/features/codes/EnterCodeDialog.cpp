// The enter-a-code dialog's Play and Paste.
#include "features/codes/EnterCodeDialog.h"

#include "engine/core/Engine.h"
#include "engine/platform/Clipboard.h"
#include "features/codes/CodePlay.h"
#include "ui/dialog/DialogLook.h"

#include <algorithm>

namespace {
// The refusal in warm red, the prompt in the dialogs' brown.
const engine::Color kRefusalColor = engine::Color::Hex(0xc0392b);
// A paste longer than any code is cut here; the decoder then calls it too large or cut.
constexpr std::size_t kMostPasted = 4 * LevelCode::kMaxLength;
}  // namespace

void EnterCodeDialog::Say(const engine::TextContent& text, bool refusal) {
    if (engine::Text* t = message.get()) {
        t->SetContent(text);
        t->color = refusal ? kRefusalColor : content::kMessageColor;
    }
}

void EnterCodeDialog::OnPlayClick() {
    // A second tap while the dialog hides would start the level twice.
    if (!IsShowing()) return;
    engine::InputField* f = field.get();
    const std::string code = f != nullptr ? f->text() : std::string();
    const LevelCode::Decoded decoded = CodePlay::Play(engine(), code);
    if (!decoded.level) {
        Say(CodePlay::RefusalText(decoded), true);
        return;
    }
    Close();
}

void EnterCodeDialog::OnPasteClick() {
    if (!IsShowing()) return;
    const std::optional<std::string> text = engine().Service<engine::Clipboard>().GetText();
    if (!text || text->empty()) {
        Say(kNothingToPaste, true);
        return;
    }
    if (engine::InputField* f = field.get()) f->SetText(std::string_view(*text).substr(0, std::min(text->size(), kMostPasted)));
    Say(kPrompt, false);
}
