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
const std::vector<WindowRect> kTwoScreens{{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};

TEST(PlaceWindow, KeepsWhatFitsAndRecoversFromWhatDoesNot) {
    struct Case {
        const char* what;
        std::optional<WindowRect> stored;
        std::vector<WindowRect> displays;
        int width, height;
        std::optional<int> x, y;
    };
    const Case cases[] = {
        {"nothing stored: the default, centred", std::nullopt, kOneScreen, 540, 960, std::nullopt, std::nullopt},
        {"on the screen: as stored", WindowRect{100, 50, 600, 900}, kOneScreen, 600, 900, 100, 50},
        {"on the second screen", WindowRect{2000, 20, 600, 900}, kTwoScreens, 600, 900, 2000, 20},
        {"that screen unplugged: centred", WindowRect{2000, 20, 600, 900}, kOneScreen, 600, 900, std::nullopt, std::nullopt},
        {"title bar above the screen: centred", WindowRect{100, -200, 600, 900}, kOneScreen, 600, 900, std::nullopt, std::nullopt},
        {"mostly off to the left but grabbable", WindowRect{-500, 10, 600, 900}, kOneScreen, 600, 900, -500, 10},
        {"larger than any screen: shrunk", WindowRect{0, 0, 3000, 2000}, kTwoScreens, 1920, 1080, 0, 0},
        {"a sliver: the default", WindowRect{10, 10, 30, 900}, kOneScreen, 540, 960, std::nullopt, std::nullopt},
        {"no display known: as stored", WindowRect{10, 10, 600, 900}, {}, 600, 900, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto p = PlaceWindow(c.stored, 540, 960, c.displays);
        EXPECT_EQ(p.width, c.width) << c.what;
        EXPECT_EQ(p.height, c.height) << c.what;
        EXPECT_EQ(p.x, c.x) << c.what;
        EXPECT_EQ(p.y, c.y) << c.what;
    }
}

TEST(StoredWindowRect, RoundTripsThroughTheSettings) {
    engine::PlayerPrefs::UseInMemory();
    EXPECT_FALSE(engine::StoredWindowRect::Load());
    engine::StoredWindowRect::Store({-40, 30, 700, 800});
    EXPECT_EQ(engine::StoredWindowRect::Load(), (WindowRect{-40, 30, 700, 800}));
    engine::PlayerPrefs::UseInMemory();
}

TEST(KeyFromControllerButton, TheDPadAndFaceButtonsAreTheGameKeys) {
    using engine::KeyCode;
    const std::pair<int, KeyCode> table[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, KeyCode::Up},      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, KeyCode::Down},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, KeyCode::Left},  {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, KeyCode::Right},
        {SDL_CONTROLLER_BUTTON_A, KeyCode::Return},        {SDL_CONTROLLER_BUTTON_B, KeyCode::Escape},
        {SDL_CONTROLLER_BUTTON_X, KeyCode::H},             {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, KeyCode::U},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, KeyCode::R}, {SDL_CONTROLLER_BUTTON_BACK, KeyCode::Tab},
        {SDL_CONTROLLER_BUTTON_GUIDE, KeyCode::None},
    };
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
    e.Step(0.01);
    EXPECT_TRUE(input.GetKeyDown(engine::KeyCode::Left));
    ev.type = SDL_KEYDOWN;
    EXPECT_FALSE(controllers.HandleEvent(ev, input)) << "not a controller's event";
}

}  // namespace

namespace {

// A window of SDL's dummy video driver, which keeps flags, sizes and positions without a display.
class DummyWindow : public testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
        window = SDL_CreateWindow("t", 10, 20, 300, 400, SDL_WINDOW_RESIZABLE);
        if (window == nullptr) GTEST_SKIP() << SDL_GetError();
        engine::PlayerPrefs::UseInMemory();
    }
    void TearDown() override {
        if (window != nullptr) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_SetHint(SDL_HINT_VIDEODRIVER, nullptr);
        engine::PlayerPrefs::UseInMemory();
    }
    static SDL_Event Key(SDL_EventType type, SDL_Keycode key) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        return e;
    }
    SDL_Window* window = nullptr;
};

TEST_F(DummyWindow, F11SwitchesFullScreenAndOnlyThePlainWindowIsRemembered) {
    engine::LogCapture log;
    engine::SdlWindowState state(window, std::filesystem::path("/no/such/icon.png"));
    EXPECT_FALSE(log.Lines().empty()) << "a missing icon is reported";
    EXPECT_EQ(engine::StoredWindowRect::Load(), (WindowRect{10, 20, 300, 400})) << "remembered from the start";

    EXPECT_TRUE(state.HandleEvent(Key(SDL_KEYDOWN, SDLK_F11)));
    EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    SDL_Event resized{};
    resized.type = SDL_WINDOWEVENT;
    resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    EXPECT_FALSE(state.HandleEvent(resized)) << "others need the resize too";
    EXPECT_EQ(engine::StoredWindowRect::Load(), (WindowRect{10, 20, 300, 400})) << "the full-screen size is not kept";
    EXPECT_TRUE(state.HandleEvent(Key(SDL_KEYUP, SDLK_F11)));

    EXPECT_TRUE(state.HandleEvent(Key(SDL_KEYDOWN, SDLK_F11)));
    EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    SDL_SetWindowSize(window, 320, 480);
    EXPECT_FALSE(state.HandleEvent(resized));
    EXPECT_EQ(engine::StoredWindowRect::Load(), (WindowRect{10, 20, 320, 480}));
    EXPECT_FALSE(state.HandleEvent(Key(SDL_KEYDOWN, SDLK_a)));
}

}  // namespace
