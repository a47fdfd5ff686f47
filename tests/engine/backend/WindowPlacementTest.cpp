// Where the window opens from the stored rectangle, the controller button table, and the stored keys.
#include "engine/backend/sdl/SdlGameControllers.h"
#include "engine/backend/sdl/SdlWindowState.h"
#include "engine/backend/sdl/WindowPlacement.h"
#include "engine/platform/Log.h"
#include "engine/prefs/PlayerPrefs.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

using engine::PlaceWindow;
using engine::WindowRect;

const std::vector<WindowRect> kOneScreen{{0, 0, 1920, 1080}};
// The second screen begins where the first ends, at x = 1920, so a stored x of 2000 is on it and
// is off every screen when only the first is given.
const std::vector<WindowRect> kTwoScreens{{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
// The most common laptop screen, as openbox frames a window on it (20 px title bar, 5 px bottom edge).
const std::vector<WindowRect> kLaptop{{0, 0, 1366, 768}};
// Together the edges take 25 px of height and 2 px of width from what the window itself may use;
// the expected sizes below rest on these sums.
const engine::WindowFrame kOpenbox{20, 1, 5, 1};
// The same screen under a desktop with a 27 px panel on top.
const std::vector<WindowRect> kLaptopWithPanel{{0, 27, 1366, 741}};
const engine::WindowFrame kNoFrame{};

TEST(PlaceWindow, KeepsWhatFitsAndRecoversFromWhatDoesNot) {
    struct Case {
        const char* what;
        std::optional<WindowRect> stored;
        std::vector<WindowRect> displays;
        engine::WindowFrame frame;
        int width, height;
        // Both are nullopt when no display is known, since there is then nothing to place the
        // window against.
        std::optional<int> x, y;  // the frame's corner
    };
    // The default keeps its 540:960 shape when it has to shrink. On the laptop the height is 768 -
    // 25 = 743, the width 743 * 540 / 960 = 417 rounded down, and x is (1366 - 417 - 2) / 2 = 473.
    // Under the panel the height is 741 - 25 = 716, the width 402, x is 481 and y starts at 27. A
    // stored size that fits is kept even when its position is not: 600 x 900 is centred at 660,
    // 90, or lifted to y = 1080 - 900 = 180.
    const Case cases[] = {
        {"nothing stored: the default, centred", std::nullopt, kOneScreen, kNoFrame, 540, 960, 690, 60},
        {"nothing stored on a laptop: fitted with its frame", std::nullopt, kLaptop, kOpenbox, 417, 743, 473, 0},
        {"below a panel", std::nullopt, kLaptopWithPanel, kOpenbox, 402, 716, 481, 27},
        {"on the screen: as stored", WindowRect{100, 50, 600, 900}, kOneScreen, kNoFrame, 600, 900, 100, 50},
        {"on the second screen", WindowRect{2000, 20, 600, 900}, kTwoScreens, kNoFrame, 600, 900, 2000, 20},
        {"that screen unplugged: centred", WindowRect{2000, 20, 600, 900}, kOneScreen, kNoFrame, 600, 900, 660, 90},
        {"title bar above the screen: centred", WindowRect{100, -200, 600, 900}, kOneScreen, kNoFrame, 600, 900, 660, 90},
        {"mostly off to the left but grabbable", WindowRect{-500, 10, 600, 900}, kOneScreen, kNoFrame, 600, 900, -500, 10},
        {"bottom below the screen: lifted", WindowRect{100, 300, 600, 900}, kOneScreen, kNoFrame, 600, 900, 100, 180},
        {"larger than any screen: shrunk", WindowRect{0, 0, 3000, 2000}, kTwoScreens, kNoFrame, 1920, 1080, 0, 0},
        {"a stored laptop window with its frame", WindowRect{473, 0, 417, 743}, kLaptop, kOpenbox, 417, 743, 473, 0},
        {"a sliver: the default", WindowRect{10, 10, 30, 900}, kOneScreen, kNoFrame, 540, 960, 690, 60},
        {"too small to read: raised", WindowRect{10, 10, 300, 300}, kOneScreen, kNoFrame, 378, 672, 10, 10},
        {"no display known: as stored", WindowRect{10, 10, 600, 900}, {}, kNoFrame, 600, 900, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto p = PlaceWindow(c.stored, 540, 960, c.displays, c.frame);
        EXPECT_EQ(p.width, c.width) << c.what;
        EXPECT_EQ(p.height, c.height) << c.what;
        EXPECT_EQ(p.x, c.x) << c.what;
        EXPECT_EQ(p.y, c.y) << c.what;
        // The test on p.y asks whether a position exists, so a y of 0 is still checked. Without
        // this line front() would be called on an empty vector and an empty optional read.
        if (c.displays.empty() || !p.y) continue;
        const WindowRect& d = c.displays.front();
        // p.y is the frame's corner while p.height excludes the frame, so both edges are added: on
        // the laptop 0 + 20 + 743 + 5 = 768, which just fits.
        EXPECT_LE(*p.y + c.frame.top + p.height + c.frame.bottom, d.y + d.height) << c.what << ": the bottom is cut";
    }
}

TEST(MinimumWindowSize, ReadableAndInsideTheSmallestCommonScreen) {
    const engine::WindowSize legible = engine::kLegibleMinimum;
    // A 1366 x 768 screen with a 44 px panel and a 37 px title bar still has room for it.
    EXPECT_LE(legible.height + 44 + 37, 768);
    EXPECT_EQ(engine::MinimumWindowSize(kLaptop, kOpenbox), legible);
    EXPECT_EQ(engine::MinimumWindowSize({}, kOpenbox), legible) << "no display known";
    // A netbook's 1024 x 600: the window must still fit, at the portrait shape.
    const engine::WindowSize small = engine::MinimumWindowSize({{0, 0, 1024, 600}}, kOpenbox);
    // The frame's top and bottom, 20 + 5, come off the screen height, leaving 575.
    EXPECT_EQ(small.height, 600 - 25);
    // The tolerance leaves room for whole pixels: at height 575 the exact width would be about
    // 323.4.
    EXPECT_NEAR(static_cast<double>(small.width) / small.height, 378.0 / 672.0, 0.01);
}

TEST(StoredWindowRect, RoundTripsThroughTheSettings) {
    // Gives the test an empty store, which the next line relies on. The same call at the end drops
    // the stored rectangle so that it cannot leak into later tests.
    engine::PlayerPrefs::UseInMemory();
    EXPECT_FALSE(engine::StoredWindowRect::Load());
    // The negative x checks that a window partly off the left edge keeps its sign in the settings.
    engine::StoredWindowRect::Store({-40, 30, 700, 800});
    EXPECT_EQ(engine::StoredWindowRect::Load(), (WindowRect{-40, 30, 700, 800}));
    engine::PlayerPrefs::UseInMemory();
}

TEST(KeyFromControllerButton, TheDPadAndFaceButtonsAreTheGameKeys) {
    using engine::KeyCode;
    // The last row stands for a button without a game key, which must give None.
    const std::pair<int, KeyCode> table[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, KeyCode::Up},      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, KeyCode::Down},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, KeyCode::Left},  {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, KeyCode::Right},
        {SDL_CONTROLLER_BUTTON_A, KeyCode::Return},        {SDL_CONTROLLER_BUTTON_B, KeyCode::Escape},
        {SDL_CONTROLLER_BUTTON_X, KeyCode::H},             {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, KeyCode::U},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, KeyCode::R}, {SDL_CONTROLLER_BUTTON_BACK, KeyCode::Tab},
        {SDL_CONTROLLER_BUTTON_GUIDE, KeyCode::None},
    };
    // The button number is printed on failure, because the loop would otherwise not tell which row
    // was wrong.
    for (auto [button, key] : table) EXPECT_EQ(engine::KeyFromControllerButton(button), key) << button;
}

TEST(SdlGameControllers, ButtonEventsArriveAsKeys) {
    engine::Engine e;
    auto& input = e.Service<engine::Input>();
    engine::SdlGameControllers controllers;
    SDL_Event ev{};
    ev.type = SDL_CONTROLLERBUTTONDOWN;
    ev.cbutton.button = SDL_CONTROLLER_BUTTON_DPAD_LEFT;
    EXPECT_TRUE(controllers.HandleEvent(ev, input));
    // The key is read only after the engine has stepped, since HandleEvent merely passes the press
    // to the input service.
    e.Step(0.01);
    EXPECT_TRUE(input.GetKeyDown(engine::KeyCode::Left));
    // Only the type changes and the button data stays in the event, so the refusal must come from
    // the type.
    ev.type = SDL_KEYDOWN;
    EXPECT_FALSE(controllers.HandleEvent(ev, input)) << "not a controller's event";
}

}  // namespace

namespace {

// A window of SDL's dummy video driver, which keeps flags, sizes and positions without a display.
class DummyWindow : public testing::Test {
protected:
    void SetUp() override {
        // SDL picks its video driver during initialisation, so the hint has to be set first.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
        window = SDL_CreateWindow("t", 10, 20, 400, 700, SDL_WINDOW_RESIZABLE);
        if (window == nullptr) GTEST_SKIP() << SDL_GetError();
        engine::PlayerPrefs::UseInMemory();
    }
    void TearDown() override {
        // GoogleTest runs TearDown even after SetUp has skipped, so the window may still be null
        // here.
        if (window != nullptr) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        // Clears the hint so that a later test that starts SDL video is not given the dummy
        // driver.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, nullptr);
        engine::PlayerPrefs::UseInMemory();
    }
    // All other fields stay zero, so the event reads as a first press without modifiers or key
    // repeat.
    static SDL_Event Key(SDL_EventType type, SDL_Keycode key) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        return e;
    }
    SDL_Window* window = nullptr;
};

TEST_F(DummyWindow, F11SwitchesFullScreenAndOnlyThePlainWindowIsRemembered) {
    // Must exist before the state, whose constructor reports the missing icon.
    engine::LogCapture log;
    engine::SdlWindowState state(window, std::filesystem::path("/no/such/icon.png"), 540, 960);
    EXPECT_FALSE(log.Lines().empty()) << "a missing icon is reported";
    EXPECT_EQ(engine::StoredWindowRect::Load(), (WindowRect{10, 20, 400, 700})) << "remembered from the start";

    EXPECT_TRUE(state.HandleEvent(Key(SDL_KEYDOWN, SDLK_F11)));
    EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    // The event carries no size, its data fields being zero, so the 420 x 720 expected further
    // down can only come from the window itself.
    SDL_Event resized{};
    resized.type = SDL_WINDOWEVENT;
    resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    EXPECT_FALSE(state.HandleEvent(resized)) << "others need the resize too";
    EXPECT_EQ(engine::StoredWindowRect::Load(), (WindowRect{10, 20, 400, 700})) << "the full-screen size is not kept";
    // The release is consumed too but must not switch: if it did, the next press would enter full
    // screen again and the flag check after it would fail.
    EXPECT_TRUE(state.HandleEvent(Key(SDL_KEYUP, SDLK_F11)));

    EXPECT_TRUE(state.HandleEvent(Key(SDL_KEYDOWN, SDLK_F11)));
    // The constant covers more than one bit, and comparing the masked flags with 0 requires all of
    // them to be clear.
    EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    SDL_SetWindowSize(window, 420, 720);
    EXPECT_FALSE(state.HandleEvent(resized));
    EXPECT_EQ(engine::StoredWindowRect::Load(), (WindowRect{10, 20, 420, 720}));
    EXPECT_FALSE(state.HandleEvent(Key(SDL_KEYDOWN, SDLK_a)));
}

TEST_F(DummyWindow, ASizeTooSmallToReadIsRaisedToTheMinimum) {
    engine::SdlWindowState state(window, std::nullopt, 540, 960);
    // As another program would resize it where no window manager keeps to the minimum size.
    SDL_SetWindowMinimumSize(window, 1, 1);
    // SDL raises a requested size to the window's minimum, so with a larger minimum in force 300 x
    // 300 would never reach the handler under test.
    SDL_SetWindowSize(window, 300, 300);
    SDL_Event resized{};
    resized.type = SDL_WINDOWEVENT;
    resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    state.HandleEvent(resized);
    // The size is read back from SDL, which shows that the handler resized the real window and did
    // not just store a corrected rectangle.
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(w, state.minimum().width);
    EXPECT_EQ(h, state.minimum().height);
    EXPECT_EQ(engine::StoredWindowRect::Load(), (WindowRect{10, 20, w, h})) << "the unreadable size is not kept";
}

}  // namespace
