// Keyboard focus over the buttons a player can reach: Tab (Shift+Tab back) moves it, Enter or Space
// presses the focused button, and the arrow keys move it when nothing on the screen wants them.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/platform/Input.h"

#include <vector>

namespace engine {

// A component that takes the arrow keys for itself while it answers true (the game board's cursor).
struct IArrowKeyUser {
    virtual bool WantsArrowKeys() const = 0;
    virtual ~IArrowKeyUser() = default;
};

class FocusNavigator : public EngineService {
public:
    explicit FocusNavigator(Engine& engine);

    // The buttons focus can go to, in reading order (rows top to bottom, then left to right): interactable
    // controls with a click handler whose centre is not covered by anything else, so a dialog's buttons
    // shut out the screen's under it.
    std::vector<GameObject*> ReachableButtons() const;

    GameObject* focused() const { return focused_.get(); }
    void Focus(GameObject* button);
    void ClearFocus();
    // A key this frame that focus has used (pressed a button), which others should then ignore.
    bool Consumed(KeyCode key) const;

    // One arrow-key user at a time: the latest to ask, for as long as it lives.
    void SetArrowKeyUser(Component* user);

    // A left click delivered to the button's click handlers, as a mouse click on it would be.
    static void Press(GameObject* button);

private:
    void Process();
    void Step(int by);
    bool ArrowsTaken() const;

    Engine& engine_;
    Handle<GameObject> focused_;
    Handle<GameObject> frame_;
    Handle<Component> arrowUser_;
    std::vector<KeyCode> consumed_;
};

}  // namespace engine
