// SDL events as the engine's input: key names, mouse buttons, touches with small stable ids.
#include "engine/backend/sdl/SdlInput.h"

#include "engine/core/Engine.h"
#include "engine/platform/Input.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::KeyCode;
using engine::RawPointerEvent;

// Several SDL keys may share one engine key: Android's back button counts as Escape, the keypad's
// Enter as Return, and the left and right Ctrl and Shift fold into one each. F5 stands for a key
// without a mapping, which must come out as None.
TEST(KeyFromSdl, MapsTheKeysTheGameReads) {
    const std::pair<SDL_Keycode, KeyCode> table[] = {
        {SDLK_ESCAPE, KeyCode::Escape}, {SDLK_AC_BACK, KeyCode::Escape}, {SDLK_RETURN, KeyCode::Return},
        {SDLK_KP_ENTER, KeyCode::Return}, {SDLK_a, KeyCode::A},           {SDLK_z, KeyCode::Z},
        {SDLK_0, KeyCode::Alpha0},        {SDLK_9, KeyCode::Alpha9},      {SDLK_LEFT, KeyCode::Left},
        {SDLK_BACKSPACE, KeyCode::Backspace}, {SDLK_MINUS, KeyCode::Minus}, {SDLK_F5, KeyCode::None},
        {SDLK_LCTRL, KeyCode::Control},   {SDLK_RCTRL, KeyCode::Control}, {SDLK_LSHIFT, KeyCode::Shift},
        {SDLK_RSHIFT, KeyCode::Shift},    {SDLK_TAB, KeyCode::Tab},
    };
    // The key's name in the message tells which row failed, since two rows may expect the same
    // code.
    for (auto [sdl, expected] : table) EXPECT_EQ(engine::KeyFromSdl(sdl), expected) << SDL_GetKeyName(sdl);
}

// Events go through the translator into the engine's Input, and the tests read them after stepping
// a frame.
class SdlInputTranslatorTest : public testing::Test {
protected:
    // The two settings serve different events: mouse positions are multiplied by the scale of 2,
    // finger positions by the output size.
    void SetUp() override {
        translator.SetPixelScale(2, 2);
        translator.SetOutputSize(1080, 1920);
    }
    // Steps the engine once, so that what Translate queued becomes this frame's input. The result
    // is a reference, so look at it before the next call.
    const std::vector<RawPointerEvent>& Frame() {
        engine.Step(1.0 / 60);
        return input.PointerEventsThisFrame();
    }
    // SDL gives finger positions as fractions of the window from 0 to 1, not as pixels.
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }

    engine::Engine engine;
    // Bound to the engine above, so the engine has to be declared first: members are initialised
    // in that order.
    engine::Input& input = engine.Service<engine::Input>();
    engine::SdlInputTranslator translator;
};

TEST_F(SdlInputTranslatorTest, MouseButtonsBecomeOutputPixelPointerEvents) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    // SDL numbers the right button 3; the engine calls it 1.
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.x = 100;
    e.button.y = 50;
    EXPECT_TRUE(translator.Translate(e, input));
    const auto& events = Frame();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, RawPointerEvent::Kind::Down);
    EXPECT_EQ(events[0].button, 1);
    // (100, 50) times the scale of 2. Raw events keep y running down, unlike mousePosition.
    EXPECT_EQ(events[0].windowPixels, (engine::Vec2{200, 100}));
    EXPECT_TRUE(input.GetMouseButton(1));
}

TEST_F(SdlInputTranslatorTest, MouseCopiesOfTouchesAreDropped) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    // SDL can send a made-up mouse event for a touch and marks it with this id. Let through, one
    // tap would arrive twice. Translate still returns true for it, but queues nothing.
    e.button.which = SDL_TOUCH_MOUSEID;
    e.button.button = SDL_BUTTON_LEFT;
    EXPECT_TRUE(translator.Translate(e, input));
    EXPECT_TRUE(Frame().empty());
}

TEST_F(SdlInputTranslatorTest, TouchesGetSmallIdsThatAreReusedAfterRelease) {
    translator.Translate(Finger(SDL_FINGERDOWN, 7001, 0.5f, 0.25f), input);
    translator.Translate(Finger(SDL_FINGERDOWN, 9002, 0.1f, 0.1f), input);
    translator.Translate(Finger(SDL_FINGERMOTION, 7001, 0.6f, 0.25f), input);
    translator.Translate(Finger(SDL_FINGERUP, 7001, 0.6f, 0.25f), input);
    // 7001 took id 100 and 9002 took 101; once 7001 is up, 5003 gets 100, even within the same
    // frame.
    translator.Translate(Finger(SDL_FINGERDOWN, 5003, 0.2f, 0.2f), input);
    const auto& events = Frame();
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].pointerId, 100);
    // 0.5 x 1080 and 0.25 x 1920; the pixel scale plays no part for fingers.
    EXPECT_EQ(events[0].windowPixels, (engine::Vec2{540, 480}));
    EXPECT_EQ(events[1].pointerId, 101);
    EXPECT_EQ(events[2].pointerId, 100);
    EXPECT_EQ(events[2].kind, RawPointerEvent::Kind::Move);
    // The release itself still carries the finger's id, which is free only afterwards.
    EXPECT_EQ(events[3].pointerId, 100);
    EXPECT_EQ(events[3].kind, RawPointerEvent::Kind::Up);
    EXPECT_EQ(events[4].pointerId, 100) << "the released id is free again";
}

TEST_F(SdlInputTranslatorTest, KeysAndTextReachInputAndRepeatsAreIgnored) {
    SDL_Event down{};
    down.type = SDL_KEYDOWN;
    down.key.keysym.sym = SDLK_ESCAPE;
    translator.Translate(down, input);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "中", sizeof(text.text.text));
    translator.Translate(text, input);
    Frame();
    EXPECT_TRUE(input.GetKeyDown(KeyCode::Escape));
    EXPECT_EQ(input.TextThisFrame(), "中");

    // A held key is sent again by the system with repeat set. It stays held, so GetKey is true,
    // but it did not go down in this frame.
    SDL_Event repeat = down;
    repeat.key.repeat = 1;
    translator.Translate(repeat, input);
    Frame();
    EXPECT_FALSE(input.GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(input.GetKey(KeyCode::Escape));

    SDL_Event other{};
    other.type = SDL_WINDOWEVENT;
    // False tells the caller that the event was not input.
    EXPECT_FALSE(translator.Translate(other, input));
}

TEST_F(SdlInputTranslatorTest, AChordTakesTheModifiersHeldWhenItsKeyWentDown) {
    auto key = [](Uint32 type, SDL_Keycode sym, Uint16 mod) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        return e;
    };
    // Ctrl was pressed before the window had the focus, so only SDL's modifier state tells; and it is
    // let go before the frame that reads the Z.
    translator.Translate(key(SDL_KEYDOWN, SDLK_z, KMOD_LCTRL), input);
    // Control is up by the time the frame runs, so the chord must be kept with the Z press and not
    // looked up later.
    translator.Translate(key(SDL_KEYUP, SDLK_LCTRL, KMOD_NONE), input);
    // A second chord in the same frame checks that each press keeps its own modifiers.
    translator.Translate(key(SDL_KEYDOWN, SDLK_TAB, KMOD_RSHIFT), input);
    Frame();
    EXPECT_TRUE(input.GetKeyDownWith(KeyCode::Z, KeyCode::Control));
    EXPECT_FALSE(input.GetKeyDownWith(KeyCode::Z, KeyCode::Shift));
    EXPECT_TRUE(input.GetKeyDownWith(KeyCode::Tab, KeyCode::Shift));
    EXPECT_FALSE(input.GetKey(KeyCode::Control));
    // Both keys are released so that the next Z is a new press; the Control of the first one must
    // not stick to it.
    translator.Translate(key(SDL_KEYUP, SDLK_z, KMOD_NONE), input);
    translator.Translate(key(SDL_KEYUP, SDLK_TAB, KMOD_NONE), input);
    translator.Translate(key(SDL_KEYDOWN, SDLK_z, KMOD_NONE), input);
    Frame();
    EXPECT_TRUE(input.GetKeyDown(KeyCode::Z));
    EXPECT_FALSE(input.GetKeyDownWith(KeyCode::Z, KeyCode::Control)) << "a plain Z";
}

TEST_F(SdlInputTranslatorTest, TheWheelAsksForAFrameWhereThePointerIs) {
    // After two frames without input nothing is pending, and the engine asks for no further frame.
    Frame();
    Frame();
    ASSERT_TRUE(std::isinf(engine.SecondsUntilNextFrameNeeded()));
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = 1;
    // No motion event is sent, so the pointer position can only come from the wheel event itself.
    e.wheel.mouseX = 100;
    e.wheel.mouseY = 40;
    translator.Translate(e, input);
    // Turns between two frames add up: 1 + 1 gives a delta of 2.
    translator.Translate(e, input);
    // Zero means at once; a loop waiting for the next needed frame would otherwise sleep through
    // the scroll.
    EXPECT_EQ(engine.SecondsUntilNextFrameNeeded(), 0);
    Frame();
    EXPECT_EQ(input.mouseScrollDelta(), (engine::Vec2{0, 2}));
    // Output pixels, y up: the screen is as tall as the output (1920).
    EXPECT_EQ(input.mousePosition(), (engine::Vec2{200, 1920 - 80}));
}

}  // namespace
