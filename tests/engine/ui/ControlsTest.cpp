// Controls: button, toggle, integer input field, drop-down and scroll view driven by injected input.
#include "UiFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

#include <cmath>
#include <string>
#include <vector>

namespace uitest {
namespace {

using Controls = UiFixture;

TEST_F(Controls, ButtonClicksOnlyWhileInteractable) {
    GameObject* o = Box("Play", nullptr, {0, 0}, {200, 100});
    auto* button = o->AddComponent<Button>();
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });

    Tap({0, 0});
    EXPECT_EQ(clicks, 1);
    // The button reaches from -100 to 100 in x, so 300 misses it.
    Tap({300, 0});  // beside it
    EXPECT_EQ(clicks, 1);

    button->SetInteractable(false);
    Tap({0, 0});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(o->GetComponent<Image>()->tint(), button->colors.disabled);

    button->SetInteractable(true);
    auto* group = Box("Dialog", nullptr, {0, 0}, {10, 10}, false)->AddComponent<CanvasGroup>();
    // The button's own flag is on again here; from now on it is the group above it that decides
    // whether a tap counts.
    o->SetParent(group->gameObject());
    group->interactable = false;
    Tap({0, 0});
    EXPECT_EQ(clicks, 1);
    group->interactable = true;
    Tap({0, 0});
    EXPECT_EQ(clicks, 2);
}

TEST_F(Controls, ButtonShowsPressedTintWhileHeldAndIgnoresRightClicks) {
    auto* button = Box("Play", nullptr, {0, 0}, {200, 100})->AddComponent<Button>();
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });
    Down({0, 0});
    clock.Step();
    EXPECT_TRUE(button->isPressed());
    EXPECT_EQ(button->targetGraphic->tint(), button->colors.pressed);
    Up({0, 0});
    clock.Step();
    EXPECT_EQ(button->targetGraphic->tint(), button->colors.highlighted) << "released, the mouse still over it";
    // The second argument is the mouse button, 1 being the right one. The count stays at 1, from
    // the left press above.
    Down({0, 0}, 1);
    Up({0, 0}, 1);
    clock.Step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(Controls, TheMouseGivesAHoverLookAndAsksForAFrameOnlyWhenItComesOrGoes) {
    auto* play = Box("Play", nullptr, {0, 0}, {200, 100})->AddComponent<Button>();
    auto* quit = Box("Quit", nullptr, {0, 300}, {200, 100})->AddComponent<Button>();
    auto* label = Box("Label", play->gameObject(), {0, 0}, {100, 50});  // a child of the button
    (void)label;
    clock.Step();
    clock.Step();
    // Infinity means that nothing is waiting for a frame. The two steps before let the new
    // controls settle; without this starting point the checks in the loop could not tell whose
    // request they see.
    ASSERT_TRUE(std::isinf(engine.SecondsUntilNextFrameNeeded()));
    // One pointer move with the tints expected after it. The rows depend on their order, because
    // each starts from where the previous ones left the mouse.
    struct Step {
        const char* what;
        Vec2 at;
        int pointerId;
        bool asksForAFrame;
        Color play, quit;
    };
    const Color normal = play->colors.normal, hover = play->colors.highlighted;
    // The label covers x -50 to 50, so going from x 10 to x 60 leaves the label but not the
    // button: the object under the mouse changes, the hovered button does not, and no frame is
    // asked for. The touch lands on the first button while the mouse still rests on the second,
    // which therefore keeps its hover tint.
    const Step steps[] = {
        {"over nothing", {400, -400}, 0, false, normal, normal},
        {"onto the button's label", {10, 0}, 0, true, hover, normal},
        {"within the same button", {60, 20}, 0, false, hover, normal},
        {"across to the other button", {0, 300}, 0, true, normal, hover},
        {"a touch does not hover", {0, 0}, 100, false, normal, hover},
        {"off every button", {400, 300}, 0, true, normal, normal},
    };
    for (const Step& s : steps) {
        Move(s.at, 0, s.pointerId);
        // Checked before the step, while the request is still open: 0 means a frame is wanted
        // right away. The step that follows applies the tint.
        EXPECT_EQ(engine.SecondsUntilNextFrameNeeded() == 0, s.asksForAFrame) << s.what;
        clock.Step();
        EXPECT_EQ(play->targetGraphic->tint(), s.play) << s.what;
        EXPECT_EQ(quit->targetGraphic->tint(), s.quit) << s.what;
        // A second step shows that the request was for one frame and does not renew itself.
        clock.Step();
        ASSERT_TRUE(std::isinf(engine.SecondsUntilNextFrameNeeded())) << s.what << ": still asking for frames";
    }
    // A control that cannot be used shows that, hovered or not.
    Move({0, 0});
    play->SetInteractable(false);
    clock.Step();
    EXPECT_EQ(play->targetGraphic->tint(), play->colors.disabled);
}

TEST_F(Controls, ToggleFlipsOnClickAndReportsChangesOnly) {
    GameObject* o = Box("Sound", nullptr, {0, 0}, {100, 100});
    auto* check = Box("Check", o, {0, 0}, {50, 50}, false)->GetComponent<Image>();
    auto* toggle = o->AddComponent<Toggle>();
    // The check mark is shown and hidden through the alpha of its tint, as the checks on it below
    // show, not by switching the object off.
    toggle->graphic = check;
    std::vector<bool> changes;
    toggle->onValueChanged.Add([&](bool on) { changes.push_back(on); });

    toggle->SetIsOnWithoutNotify(true);  // the start-up set does not count as a change
    toggle->SetIsOn(true);
    EXPECT_TRUE(changes.empty());
    Tap({0, 0});
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(check->tint().a, 0);
    Tap({0, 0});
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));
    EXPECT_EQ(check->tint().a, 1);
}

TEST_F(Controls, ToggleGroupKeepsOneOn) {
    auto* group = Box("Tabs", nullptr, {0, 0}, {10, 10}, false)->AddComponent<ToggleGroup>();
    auto* first = Box("Classic", nullptr, {-200, 0}, {100, 100})->AddComponent<Toggle>();
    auto* second = Box("Star", nullptr, {200, 0}, {100, 100})->AddComponent<Toggle>();
    // New toggles start on. The first to join keeps that state, so the second has to give way.
    first->SetGroup(group);
    second->SetGroup(group);  // joins while on: turned off quietly
    EXPECT_TRUE(first->isOn());
    EXPECT_FALSE(second->isOn());
    std::vector<std::string> changes;
    first->onValueChanged.Add([&](bool on) { changes.push_back(on ? "first on" : "first off"); });
    second->onValueChanged.Add([&](bool on) { changes.push_back(on ? "second on" : "second off"); });

    Tap({200, 0});
    EXPECT_EQ(group->ActiveToggle(), second);
    // The toggle that was clicked reports first, then the one it displaced.
    EXPECT_EQ(changes, (std::vector<std::string>{"second on", "first off"}));
    Tap({200, 0});  // clicking the one that is on leaves it on
    EXPECT_TRUE(second->isOn());
    group->allowSwitchOff = true;
    // With switching off allowed, the same tap that did nothing before now leaves the group with
    // no toggle on.
    Tap({200, 0});
    EXPECT_FALSE(group->AnyTogglesOn());
}

class InputFieldTest : public UiFixture {
protected:
    InputFieldTest() {
        GameObject* o = Box("World", nullptr, {0, 0}, {300, 80});
        // The label takes no raycasts, so a tap on the text meets the field's own box.
        label = Box("Text", o, {0, 0}, {300, 80}, false)->AddComponent<Text>();
        field = o->AddComponent<InputField>();
        field->contentType = InputField::ContentType::IntegerNumber;
        field->textComponent = label;
        field->onValueChanged.Add([this](const std::string& t) { changes.push_back(t); });
        field->onEndEdit.Add([this](const std::string& t) { ends.push_back(t); });
    }
    // Each call is one frame's worth of text, so a string of several characters reaches the field
    // as a single edit.
    void Type(const std::string& s) {
        engine.Service<Input>().PushText(s);
        clock.Step();
    }
    // Press and release go into separate frames, so the field gets a step with the key held.
    void Key(KeyCode k) {
        engine.Service<Input>().PushKey(k, true);
        clock.Step();
        engine.Service<Input>().PushKey(k, false);
        clock.Step();
    }
    InputField* field = nullptr;
    Text* label = nullptr;
    std::vector<std::string> changes, ends;
};

TEST_F(InputFieldTest, IntegerModeTakesDigitsAndOneLeadingMinus) {
    Tap({0, 0});
    ASSERT_TRUE(field->isFocused());
    Type("-");
    // From "1a2-" the letter and the second minus are dropped and the rest is added at once: one
    // change, to "-12", rather than one for each character.
    Type("1a2-");
    Type("3");
    EXPECT_EQ(field->text(), "-123");
    EXPECT_EQ(changes, (std::vector<std::string>{"-", "-12", "-123"}));
    // While the field has focus its label carries a trailing bar that is not part of text(); it is
    // gone again after Return.
    EXPECT_EQ(label->text(), "-123|");
    Key(KeyCode::Backspace);
    EXPECT_EQ(field->text(), "-12");
    Key(KeyCode::Return);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"-12"}));
    EXPECT_EQ(label->text(), "-12");
    int v = 0;
    EXPECT_TRUE(field->TryGetInt(v));
    EXPECT_EQ(v, -12);
}

TEST_F(InputFieldTest, SettingFromCodeFiltersAndNotifiesOnChange) {
    field->SetText("4x2");
    EXPECT_EQ(field->text(), "42");
    // The filtered text equals what is already there, so the list of changes stays at one entry.
    field->SetText("42");
    EXPECT_EQ(changes, (std::vector<std::string>{"42"}));
    field->SetTextWithoutNotify("7");
    EXPECT_EQ(changes.size(), 1u);
    Type("9");  // not focused: typing goes nowhere
    EXPECT_EQ(field->text(), "7");
}

TEST_F(InputFieldTest, PressingElsewhereEndsTheEditAndEscapeRestores) {
    field->SetTextWithoutNotify("5");
    Tap({0, 0});
    Type("0");
    // The field is 80 units tall, from -40 to 40, so this press falls outside and ends the edit,
    // keeping "50".
    Tap({0, 500});
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"50"}));
    Tap({0, 0});
    Type("1");
    // The field holds "501" at this point. Escape goes back to the text this edit began with,
    // "50", not to the older "5".
    Key(KeyCode::Escape);
    EXPECT_EQ(field->text(), "50");
    EXPECT_EQ(ends.back(), "50");
}

TEST(ParseWholeInt, Table) {
    struct Case {
        const char* text;
        bool ok;
        int value;
    };
    // The rejected rows are text without digits, a minus in the wrong place, a plus sign, a
    // leading space and a number too big for a 32-bit int. A lone "-" may stand in the input field
    // while typing, but it is no number here.
    const Case cases[] = {{"0", true, 0},    {"17", true, 17},         {"-3", true, -3},
                          {"", false, 0},    {"-", false, 0},          {"1-", false, 0},
                          {"+4", false, 0},  {"99999999999", false, 0}, {" 5", false, 0}};
    for (const Case& c : cases) {
        // No row expects 12345, so a call that reports success without writing its result would be
        // noticed.
        int v = 12345;
        EXPECT_EQ(ParseWholeInt(c.text, v), c.ok) << c.text;
        // On failure the content of v is left open; callers have to go by the return value.
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

TEST_F(Controls, DropdownOpensAListAndTakesTheChosenOption) {
    GameObject* o = Box("Mode", nullptr, {0, 0}, {300, 60});
    auto* caption = Box("Label", o, {0, 0}, {300, 60}, false)->AddComponent<Text>();
    auto* dd = o->AddComponent<Dropdown>();
    dd->captionText = caption;
    dd->AddOptions({"Classic", "Star"});
    std::vector<int> changes;
    dd->onValueChanged.Add([&](int v) { changes.push_back(v); });
    EXPECT_EQ(caption->text(), "Classic");

    Tap({0, 0});
    ASSERT_TRUE(dd->IsExpanded());
    // One child per option. The control spans y -30 to 30, so the first item lies from -30 to -90
    // and the second from -90 to -150, with its centre at -120.
    ASSERT_EQ(dd->list()->ChildCount(), 2);
    // Items hang below the control, 60 units each: the second one's centre is 90 below its top.
    Tap({0, -30 - 60 - 30});
    EXPECT_FALSE(dd->IsExpanded());
    EXPECT_EQ(dd->value(), 1);
    EXPECT_EQ(caption->text(), "Star");
    EXPECT_EQ(changes, (std::vector<int>{1}));

    // A press beside the open list closes it without a change.
    Tap({0, 0});
    ASSERT_TRUE(dd->IsExpanded());
    Tap({400, 600});
    EXPECT_FALSE(dd->IsExpanded());
    EXPECT_EQ(dd->value(), 1);

    // Option 1 is already chosen, so setting it again reports nothing.
    dd->SetValue(1);
    dd->SetValue(7);  // clamped to the last option: no change
    EXPECT_EQ(changes, (std::vector<int>{1}));
    // A real change made from code is reported just like a tap on an item.
    dd->SetValue(0);
    EXPECT_EQ(changes, (std::vector<int>{1, 0}));
}

class ScrollTest : public UiFixture {
protected:
    ScrollTest() {
        GameObject* view = Box("Scroll", nullptr, {0, 0}, {400, 400});
        view->AddComponent<RectMask>();
        scroll = view->AddComponent<ScrollRect>();
        scroll->horizontal = false;
        content = engine.CreateObject("Content", view)->AddComponent<RectTransform>();
        // Stretched to the view's width and 1200 tall, hung from the top edge. In a view of 400
        // that leaves 1200 - 400 = 800 units to scroll: y is 0 at the top and 800 at the bottom.
        content->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 1200});  // top at the view's top
        scroll->content = content;
    }
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
};

TEST_F(ScrollTest, DragScrollsTheContentWithinItsRange) {
    Down({0, 0});
    // The first move, to y 20, already passes the drag threshold and becomes the reference point,
    // so the last one, to 300, has moved the content by 300 - 20 = 280.
    for (int y = 20; y <= 300; y += 20) {
        Move({5, static_cast<float>(y)});
        clock.Step();
    }
    // Followed from where the drag began (the first move past the threshold), on one axis only.
    EXPECT_NEAR(content->anchoredPosition().y, 280, 1e-3f);
    EXPECT_NEAR(content->anchoredPosition().x, 0, 1e-3f);
    EXPECT_GT(scroll->velocity().y, 0);
    Up({5, 300});
    clock.Step();

    // Coasting runs on real time: it goes on with the game paused and comes to rest at the far end.
    engine.SetTimeScale(0);
    clock.Frames(600);
    EXPECT_EQ(scroll->velocity().y, 0);
    EXPECT_LE(content->anchoredPosition().y, 800 + 1e-3f);
    // The drag itself reached 280, so at least 20 more must have come from coasting.
    EXPECT_GE(content->anchoredPosition().y, 300);

    // Dragging down past the top stops at the top.
    Down({0, 0});
    // This move starts the drag; the next one asks for 1980 units downwards, far more than the 800
    // available.
    Move({0, -20});
    Move({0, -2000});
    Up({0, -2000});
    clock.Step();
    EXPECT_NEAR(content->anchoredPosition().y, 0, 1e-3f);
    EXPECT_NEAR(scroll->normalizedPosition().y, 1, 1e-4f);
    // Normalized y runs against the content's position: 1 is the top, 0 the bottom. It takes
    // effect without a step.
    scroll->SetNormalizedPosition({0, 0});
    EXPECT_NEAR(content->anchoredPosition().y, 800, 1e-3f);
}

}  // namespace
}  // namespace uitest
