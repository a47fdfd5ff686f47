// Text entry: filtering, typed text, backspace, enter and escape.
#include "engine/ui/InputField.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

#include <charconv>

namespace engine {
namespace {
// Edits one line of UTF-8 text while the field has the focus. A click selects the field through
// EventSystem, whose OnSelect call starts the edit; Update then applies typed text, Backspace,
// Return and Escape until EndEdit stops it. New text passes through Filtered and then Change,
// which refreshes the label and notifies listeners only when the text differs. focused_ marks an
// edit in progress and keeps onEndEdit to one call per edit.
size_t CodePointLength(unsigned char lead) { return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4; }

size_t CodePointCount(std::string_view s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); i += CodePointLength(static_cast<unsigned char>(s[i]))) ++n;
    return n;
}

// Removes bytes from the back up to and including a lead byte: for "é" (C3 A9) it drops A9, a
// continuation byte, then C3.
void PopCodePoint(std::string& s) {
    while (!s.empty()) {
        const unsigned char c = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((c & 0xC0) != 0x80) return;  // stop after the lead byte
    }
}
}  // namespace

bool ParseWholeInt(std::string_view s, int& value) {
    if (s.empty()) return false;
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole string must be a number in int range: "12a", "-" and an overflowing value all
    // fail, and the caller's value is left untouched.
    if (ec != std::errc{} || end != s.data() + s.size()) return false;
    value = v;
    return true;
}

std::string InputField::Filtered(std::string base, std::string_view add) const {
    size_t count = CodePointCount(base);
    for (size_t i = 0; i < add.size();) {
        // The min keeps a sequence cut off at the end of the input from reading past it.
        const size_t len = std::min(CodePointLength(static_cast<unsigned char>(add[i])), add.size() - i);
        const std::string_view cp = add.substr(i, len);
        i += len;
        // Counts code points, not bytes; a limit of zero or less means no limit. With a limit of
        // 3, adding "345" to "12" gives "123".
        if (characterLimit > 0 && count >= static_cast<size_t>(characterLimit)) break;
        if (cp == "\n" || cp == "\r") continue;  // one line only
        if (contentType == ContentType::IntegerNumber) {
            const char c = cp[0];
            const bool digit = len == 1 && c >= '0' && c <= '9';
            // base grows during the loop, so only the first kept character can be a minus: "--5"
            // typed into an empty field gives "-5".
            const bool leadingMinus = len == 1 && c == '-' && base.empty();
            // Nothing may stand before a leading '-', and the caret is always at the end.
            if (!digit && !leadingMinus) continue;
        }
        base.append(cp);
        ++count;
    }
    return base;
}

void InputField::SetText(std::string_view utf8) { Change(Filtered({}, utf8), true); }
void InputField::SetTextWithoutNotify(std::string_view utf8) { Change(Filtered({}, utf8), false); }

void InputField::Change(std::string next, bool notify) {
    if (next == text_) return;
    text_ = std::move(next);
    // The label is refreshed before listeners run, so they find text and label in step.
    UpdateLabel();
    if (notify) onValueChanged.Invoke(text_);
}

bool InputField::TryGetInt(int& value) const { return ParseWholeInt(text_, value); }

void InputField::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
    if (!focused_) engine().Service<EventSystem>().SetSelectedGameObject(gameObject());
    // Escape ends the edit but leaves the field selected. Selecting it again then does nothing, so
    // the edit is started directly.
    if (!focused_) OnSelect();
}

void InputField::OnSelect() {
    if (focused_ || !IsInteractable()) return;
    focused_ = true;
    // Kept so that Escape can bring this text back.
    originalText_ = text_;
    UpdateLabel();
}

void InputField::OnDeselect() { EndEdit(); }

void InputField::EndEdit() {
    if (!focused_) return;
    // Cleared before the callback, so a listener that deselects or hides the field does not end
    // the edit twice.
    focused_ = false;
    UpdateLabel();
    onEndEdit.Invoke(text_);
}

void InputField::Start() { UpdateLabel(); }

// A field hidden while typing (its panel closed) ends the edit rather than keep the keyboard.
void InputField::OnDisable() {
    Selectable::OnDisable();
    EndEdit();
    if (auto* events = engine().FindService<EventSystem>(); events && events->currentSelectedGameObject() == gameObject())
        events->SetSelectedGameObject(nullptr);
}

void InputField::Update() {
    Selectable::Update();
    if (!focused_) return;
    if (!IsInteractable()) {
        EndEdit();
        return;
    }
    const Input& input = engine().Service<Input>();
    if (input.GetKeyDown(KeyCode::Escape)) {
        // Restored before EndEdit, so onEndEdit receives the original text.
        Change(originalText_, true);
        EndEdit();
        return;
    }
    // Typed text goes in first, so a Backspace in the same frame removes its last character and a
    // Return submits the result.
    if (!input.TextThisFrame().empty()) Change(Filtered(text_, input.TextThisFrame()), true);
    if (input.GetKeyDown(KeyCode::Backspace) && !text_.empty()) {
        std::string next = text_;
        PopCodePoint(next);
        Change(std::move(next), true);
    }
    if (input.GetKeyDown(KeyCode::Return)) {
        EndEdit();
        auto& events = engine().Service<EventSystem>();
        // An onEndEdit listener may have selected another field, and that selection must stay.
        if (events.currentSelectedGameObject() == gameObject()) events.SetSelectedGameObject(nullptr);
    }
}

void InputField::UpdateLabel() {
    if (Text* t = textComponent.get()) {
        // A plain bar at the end while editing; the caret never moves (typing appends).
        if (focused_)
            t->SetVerbatim(text_ + "|");
        else
            t->SetVerbatim(text_);
    }
    // The placeholder shows only while the field is empty and not being edited.
    if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty() && !focused_);
}

}  // namespace engine
