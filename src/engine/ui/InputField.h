// A one-line text entry: typed text while selected, an integer mode, change and end-of-edit events.
#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

#include <string>
#include <string_view>

namespace engine {

class Text;

class InputField : public Selectable, public IPointerClickHandler, public ISelectHandler, public IDeselectHandler {
public:
    enum class ContentType {
        Standard,
        // Digits, and one '-' as the first character.
        IntegerNumber,
    };

    ContentType contentType = ContentType::Standard;
    int characterLimit = 0;  // in characters (code points); 0 means none
    Handle<Text> textComponent;
    Handle<Graphic> placeholder;  // shown while the text is empty

    const std::string& text() const { return text_; }
    // Characters the content type refuses are dropped; onValueChanged is raised when the text changes.
    void SetText(std::string_view utf8);
    void SetTextWithoutNotify(std::string_view utf8);
    bool isFocused() const { return focused_; }
    // The whole text as a decimal integer; false for empty text, a lone "-" or a value out of range.
    bool TryGetInt(int& value) const;

    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

    void OnPointerClick(PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    // The text with `addition` appended as far as the content type and the limit allow.
    std::string Filtered(std::string base, std::string_view addition) const;
    void Change(std::string next, bool notify);
    void EndEdit();
    void UpdateLabel();

    std::string text_;
    std::string originalText_;
    bool focused_ = false;
};

// Parses a whole decimal integer (an optional '-', then digits only).
bool ParseWholeInt(std::string_view s, int& value);

}  // namespace engine
