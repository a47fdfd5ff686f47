// The drop-down's value and its option list.
#include "engine/ui/Dropdown.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace engine {

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts) options.push_back({t, nullptr});
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    // The choice goes back to the first option without raising onValueChanged.
    value_ = 0;
    RefreshShownValue();
}

int Dropdown::Clamp(int v) const {
    // With no options the upper bound would be -1, below the lower one, which std::clamp does not
    // allow. With three options, 5 becomes 2 and -1 becomes 0.
    if (options.empty()) return 0;
    return std::clamp(v, 0, static_cast<int>(options.size()) - 1);
}

void Dropdown::SetValue(int v) {
    v = Clamp(v);
    if (v == value_ || options.empty()) return;
    value_ = v;
    // The value and the caption are both updated before the event, so a listener that reads them
    // sees the new choice.
    RefreshShownValue();
    onValueChanged.Invoke(value_);
}

void Dropdown::SetValueWithoutNotify(int v) {
    value_ = Clamp(v);
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    if (Text* t = captionText.get()) {
        // Clamped again because options is public and may have shrunk since value_ was set. An
        // empty list shows an empty caption.
        const std::string_view shown = options.empty() ? std::string_view{} : std::string_view{options[static_cast<size_t>(Clamp(value_))].text};
        t->SetContent(translateOptions ? TextContent(shown) : TextContent::Verbatim(shown));
    }
}

void Dropdown::Start() { RefreshShownValue(); }

void Dropdown::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
    if (IsExpanded())
        Hide();
    else
        Show();
}

void Dropdown::Show() {
    if (IsExpanded() || options.empty()) return;
    auto* canvas = gameObject()->GetComponentInParent<Canvas>();
    RectTransform* self = GetComponent<RectTransform>();
    if (canvas == nullptr || self == nullptr) {
        Log::WarningF("drop-down {} is not on a canvas; its list cannot open", gameObject()->name());
        return;
    }
    // The list and its blocker go under the outermost canvas, so they are laid out against the
    // whole canvas and not just a nested one that holds the control.
    canvas = canvas->rootCanvas();
    Engine& e = engine();
    GameObject* root = canvas->gameObject();

    // A clear full-canvas blocker under the list: a press anywhere else closes it.
    GameObject* blocker = e.CreateObject("Blocker", root);
    blocker->AddComponent<RectTransform>()->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    blocker->AddComponent<Image>()->color = Color::Clear();
    blocker->AddComponent<Button>()->onClick.Add(this, [this] { Hide(); });
    blocker_ = blocker;

    // The list hangs below the control (above it when the canvas has no room below).
    const auto corners = self->GetWorldCorners();
    // The corners are taken into the root's local space, since the list is its child; this way the
    // width also accounts for any scale between the control and the root.
    const Vec3 lowerLeft = root->InverseTransformPoint(corners[0]);
    const Vec3 upperLeft = root->InverseTransformPoint(corners[1]);
    const Vec3 lowerRight = root->InverseTransformPoint(corners[3]);
    const float width = lowerRight.x - lowerLeft.x;
    const float height = itemHeight * static_cast<float>(options.size());
    const Rect canvasRect = root->GetComponent<RectTransform>()->rect();
    // Five options of height 60 need 300 units. With the control's lower edge at -800 and the
    // canvas ending at -960, the list would reach -1100, so it opens above.
    const bool below = lowerLeft.y - height >= canvasRect.y;

    GameObject* list = e.CreateObject("Dropdown List", root);
    auto* listRect = list->AddComponent<RectTransform>();
    // The pivot sits on the edge that touches the control: the list's top left corner at the
    // control's lower left when below, its bottom left corner at the upper left when above. It
    // then grows away from the control.
    listRect->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0, below ? 1.f : 0.f}, below ? Vec2{lowerLeft.x, lowerLeft.y} : Vec2{upperLeft.x, upperLeft.y},
                  {width, height});
    list->AddComponent<Image>()->color = listColor;
    list_ = list;

    // Without a caption the size comes from the item height: 60 gives 36.
    const float fontSize = captionText ? captionText->fontSize() : itemHeight * 0.6f;
    for (size_t i = 0; i < options.size(); ++i) {
        GameObject* item = e.CreateObject("Item " + std::to_string(i), list);
        // Each item spans the list's width and hangs from its top edge, one item height lower than
        // the one before: at height 60, item 2 sits at -120.
        item->AddComponent<RectTransform>()->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, -itemHeight * static_cast<float>(i)},
                                                 {0, itemHeight});
        item->AddComponent<Image>()->color = static_cast<int>(i) == value_ ? selectedItemColor : listColor;
        // Copied into the click handler by value, so each item keeps its own number after the loop
        // has moved on.
        const int index = static_cast<int>(i);
        item->AddComponent<Button>()->onClick.Add(this, [this, index] {
            // The list closes before the value changes, so onValueChanged listeners find the
            // drop-down collapsed. Picking the current option just closes it, as SetValue then
            // returns early.
            Hide();
            SetValue(index);
        });
        GameObject* label = e.CreateObject("Item Label", item);
        // The label fills the item but is 20 units narrower, which leaves a margin of 10 on either
        // side.
        label->AddComponent<RectTransform>()->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, 0});
        auto* text = label->AddComponent<Text>();
        text->SetContent(translateOptions ? TextContent(options[i].text) : TextContent::Verbatim(options[i].text));
        text->SetFontSize(fontSize);
        text->SetAlignment(TextAnchor::MiddleLeft);
        text->color = itemTextColor;
    }
}

void Dropdown::Hide() {
    if (GameObject* l = list_.get()) engine().Destroy(l);
    if (GameObject* b = blocker_.get()) engine().Destroy(b);
    // Clearing the handles makes IsExpanded false at once, so Show can open a new list straight
    // away. With nothing open, Hide has no effect and may be called repeatedly.
    list_.reset();
    blocker_.reset();
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    // The list and the blocker are children of the root canvas, not of this control, so they would
    // stay on screen if they weren't closed here.
    Hide();
}

// Destroying the control doesn't take the list along either, for the same reason; if OnDisable has
// already closed it, this does nothing.
void Dropdown::OnDestroy() { Hide(); }

}  // namespace engine
