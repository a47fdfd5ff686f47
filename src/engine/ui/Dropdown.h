// A drop-down: a caption showing the chosen option; a click opens the option list over the canvas.
#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Sprite.h"

#include <string>
#include <vector>

namespace engine {

class Text;

class Dropdown : public Selectable, public IPointerClickHandler {
public:
    struct OptionData {
        std::string text;
        SpriteRef image;
    };

    std::vector<OptionData> options;
    // Option texts are message ids for the text translator; off, they are drawn as they are (names).
    bool translateOptions = true;
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();

    int value() const { return value_; }
    // Clamped to the options; raises onValueChanged only when the value changes.
    void SetValue(int v);
    void SetValueWithoutNotify(int v);
    void RefreshShownValue();
    Event<int> onValueChanged;

    Handle<Text> captionText;
    // The list's look; the item height is in canvas units, the font size follows the caption.
    float itemHeight = 60;
    Color listColor{0.95f, 0.95f, 0.95f, 1};
    Color selectedItemColor{0.80f, 0.87f, 1.f, 1};
    Color itemTextColor = Color::Black();

    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(list_); }
    // The list object while shown (its children are the items, in option order).
    GameObject* list() const { return list_.get(); }

    void OnPointerClick(PointerEventData& e) override;

protected:
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    int Clamp(int v) const;

    int value_ = 0;
    Handle<GameObject> list_;
    Handle<GameObject> blocker_;
};

}  // namespace engine
