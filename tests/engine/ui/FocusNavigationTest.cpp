// Keyboard focus over buttons: reading order, what covers a button, Enter and Space, the mouse, and the
// arrow keys shared with a component that wants them.
#include "UiFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FocusNavigator.h"

#include <string>
#include <vector>

namespace uitest {
namespace {

// Drives keyboard focus through the engine's input and frame loop: tests place buttons, push key
// events, step the clock and read which button the navigator holds. Each button made here appends
// its name to one shared click list, so a press shows both that it happened and where it landed. A
// key goes down before the step that reads it and comes up before the next, so a second press of
// the same key counts as a new one.
class FocusNavigation : public UiFixture {
protected:
    FocusNavigation() : focus(engine.Service<FocusNavigator>()) {}

    // Each button is 200 by 100; the tests' spacings and the covering panel rely on that size. The
    // name is captured by value because the callback runs long after this call returns.
    Button* MakeButton(const std::string& name, Vec2 at, GameObject* parent = nullptr) {
        auto* b = Box(name, parent, at, {200, 100})->AddComponent<Button>();
        b->onClick.Add([this, name] { clicks.push_back(name); });
        return b;
    }
    // Shift goes down ahead of the key so that the key is read with Shift held. The second step
    // handles the release, so state that lasts for the press frame alone is already gone on
    // return.
    void Key(KeyCode k, bool shift = false) {
        auto& input = engine.Service<Input>();
        if (shift) input.PushKey(KeyCode::Shift, true);
        input.PushKey(k, true);
        clock.Step();
        input.PushKey(k, false);
        if (shift) input.PushKey(KeyCode::Shift, false);
        clock.Step();
    }
    // An empty string stands for no focus, so a test's buttons need names that are not empty.
    std::string Focused() const { return focus.focused() != nullptr ? focus.focused()->name() : ""; }
    std::vector<std::string> Order() const {
        std::vector<std::string> names;
        for (GameObject* o : focus.ReachableButtons()) names.push_back(o->name());
        return names;
    }

    FocusNavigator& focus;
    std::vector<std::string> clicks;
};

// A user of the arrow keys that can be switched on and off.
struct ArrowUser : Component, IArrowKeyUser {
    // Can be flipped while registered: the navigator follows the new answer at the next key,
    // without another SetArrowKeyUser.
    bool wants = true;
    bool WantsArrowKeys() const override { return wants; }
};

TEST_F(FocusNavigation, TabGoesThroughTheButtonsInReadingOrderAndShiftTabBack) {
    // Created out of reading order, so the expected list cannot simply be creation order. y grows
    // upwards: 400 is the top row.
    MakeButton("BottomRight", {300, -400});
    MakeButton("TopRight", {300, 400});
    MakeButton("TopLeft", {-300, 410});  // the same row despite ten units
    MakeButton("Middle", {0, 0});
    clock.Step();
    EXPECT_EQ(Order(), (std::vector<std::string>{"TopLeft", "TopRight", "Middle", "BottomRight"}));
    Key(KeyCode::Tab);
    EXPECT_EQ(Focused(), "TopLeft");
    EXPECT_NE(focus.focused()->FindInDescendants("FocusFrame"), nullptr) << "the focus is drawn";
    Key(KeyCode::Tab);
    Key(KeyCode::Tab);
    Key(KeyCode::Tab);
    EXPECT_EQ(Focused(), "BottomRight");
    Key(KeyCode::Tab);
    EXPECT_EQ(Focused(), "TopLeft") << "round again";
    Key(KeyCode::Tab, true);
    EXPECT_EQ(Focused(), "BottomRight");
    // Shift let go before the frame that reads the Tab: still Shift+Tab.
    auto& input = engine.Service<Input>();
    input.PushKey(KeyCode::Shift, true);
    input.PushKey(KeyCode::Tab, true);
    input.PushKey(KeyCode::Shift, false);
    clock.Step();
    input.PushKey(KeyCode::Tab, false);
    clock.Step();
    // One back from BottomRight; a Tab read without Shift would have wrapped round to TopLeft.
    EXPECT_EQ(Focused(), "Middle");
}

TEST_F(FocusNavigation, CoveredDisabledAndHiddenButtonsAreLeftOut) {
    MakeButton("Open", {0, 400});
    MakeButton("Disabled", {0, 200})->SetInteractable(false);
    MakeButton("Hidden", {0, 0})->gameObject()->SetActive(false);
    GameObject* group = Box("Group", nullptr, {0, -200}, {400, 200}, false);
    MakeButton("InAClosedGroup", {0, 0}, group);
    group->AddComponent<CanvasGroup>()->interactable = false;
    MakeButton("Covered", {0, -400});
    // The panel spans y -550 to -250, so it takes in all of Covered (-450 to -350) but ends where
    // the grouped button begins (-250). That one is left out by its group alone.
    Box("Panel", nullptr, {0, -400}, {600, 300});  // a later sibling over it, as a dialog's backdrop
    clock.Step();
    EXPECT_EQ(Order(), (std::vector<std::string>{"Open"}));
}

TEST_F(FocusNavigation, EnterOrSpacePressesTheFocusedButtonOnlyAndSaysSo) {
    MakeButton("A", {0, 200});
    MakeButton("B", {0, -200});
    Key(KeyCode::Return);
    EXPECT_TRUE(clicks.empty()) << "nothing is focused yet";
    Key(KeyCode::Tab);
    Key(KeyCode::Tab);
    auto& input = engine.Service<Input>();
    // Pushed by hand because Key would step past the press frame, and Consumed would be false
    // again.
    input.PushKey(KeyCode::Return, true);
    clock.Step();
    EXPECT_TRUE(focus.Consumed(KeyCode::Return));
    EXPECT_FALSE(focus.Consumed(KeyCode::Space));
    input.PushKey(KeyCode::Return, false);
    clock.Step();
    EXPECT_FALSE(focus.Consumed(KeyCode::Return)) << "only in the frame of the press";
    Key(KeyCode::Space);
    // One B from Return and one from Space; the Return before any focus added nothing.
    EXPECT_EQ(clicks, (std::vector<std::string>{"B", "B"}));
}

TEST_F(FocusNavigation, APressOfTheMouseOrAButtonGoingAwayDropsTheFocus) {
    MakeButton("A", {0, 200});
    Button* b = MakeButton("B", {0, -200});
    Key(KeyCode::Tab);
    ASSERT_EQ(Focused(), "A");
    // The point is on neither button, so the press itself drops the focus.
    Tap({400, 700});
    EXPECT_EQ(Focused(), "");
    // With no focus the order starts over at A, so two Tabs end on B; had A kept the focus, they
    // would have come back to A.
    Key(KeyCode::Tab);
    Key(KeyCode::Tab);
    ASSERT_EQ(Focused(), "B");
    b->SetInteractable(false);
    clock.Step();
    EXPECT_EQ(Focused(), "");
    // The search includes inactive objects, so an outline that was merely hidden would fail here.
    EXPECT_EQ(engine.FindIncludingInactive("FocusFrame"), nullptr) << "its outline is gone too";
}

TEST_F(FocusNavigation, ArrowsMoveTheFocusUnlessAComponentWantsThem) {
    MakeButton("A", {0, 200});
    MakeButton("B", {0, -200});
    Key(KeyCode::Down);
    EXPECT_EQ(Focused(), "A");
    // B lies straight below A, yet Right reaches it: an arrow need not point at the button it
    // moves to.
    Key(KeyCode::Right);
    EXPECT_EQ(Focused(), "B");
    Key(KeyCode::Up);
    EXPECT_EQ(Focused(), "A");

    auto* user = engine.CreateObject("Board")->AddComponent<ArrowUser>();
    focus.SetArrowKeyUser(user);
    Key(KeyCode::Down);
    EXPECT_EQ(Focused(), "") << "the arrows went to the board, and the focus with them";
    Key(KeyCode::Tab);
    EXPECT_EQ(Focused(), "A") << "Tab still reaches the buttons";
    user->wants = false;  // a dialog covers the board
    Key(KeyCode::Down);
    EXPECT_EQ(Focused(), "B");
    // The board is destroyed while still registered as the arrow user, and the Up that follows
    // must still move the focus. The pointer must not be used after this.
    engine.Destroy(user->gameObject());
    clock.Step();
    Key(KeyCode::Up);
    EXPECT_EQ(Focused(), "A");
}

}  // namespace
}  // namespace uitest
