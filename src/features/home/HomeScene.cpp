// Scene 0, home: the title sign, Play at the continue position, the two modes, sound and music.
#include "features/home/HomeScene.h"
#include "rules/Modes.h"
#include "ui/widgets/SceneKit.h"
#include "ui/scenes/SceneIds.h"
#include "ui/TemplateNames.h"

#include "services/ads/TKBBtn.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "services/report/DDOLCameraUI.h"
#include "services/playerdata/Prefs.h"
#include "rules/Const.h"
#include "ui/widgets/ButtonMusicToggle.h"
#include "ui/widgets/ButtonSoundToggle.h"
#include "features/home/FirstSceneController.h"
#include "features/dialogs/DialogTemplates.h"
#include "features/codes/CodeDialogs.h"
#include "engine/platform/Application.h"
#include "services/playerdata/GameSettings.h"
#include "ui/scenes/GenericButtons.h"
#include "features/home/HomeBackKey.h"
#include "features/home/HomeController.h"
#include "ui/scenes/JobWorker.h"

#include <fmt/format.h>

#include <string>

namespace content {
namespace {

using namespace scenekit;
using engine::GameObject;
using engine::Vec2;

constexpr float kButtonBorder = 64;
// The distance between the middles of two neighbouring mode buttons.
constexpr float kModeButtonStep = 490;

// A wide coloured button with an icon on the left, a Chinese name and the mode's own name below it.
GameObject* ModeButton(engine::Engine& e, Pictures& pics, GameObject* parent, const Modes::Mode& mode, Vec2 at) {
    const std::string name(mode.name);
    GameObject* b = Box(e, parent, name, at, {450, 200});
    Picture(b, pics.Sliced(std::string(mode.button), kButtonBorder), true);
    b->AddComponent<engine::Button>();
    Picture(Box(e, b, "Icon", {-150, 6}, {112, 112}), pics.Get(std::string(mode.icon)));
    TextBox(e, b, "Title", {50, 28}, {290, 80}, std::string(mode.title), 62, kWhite, true);
    auto* sub = TextBox(e, b, "Mode", {50, -40}, {290, 56}, name, 40, kWhite);
    sub->color.a = 0.85f;
    return b;
}

// A round button whose picture flips between on and off.
template <class Toggle>
void SwitchButton(engine::Engine& e, Pictures& pics, GameObject* parent, const char* name, Vec2 at, const char* on,
                  const char* off) {
    GameObject* holder = Box(e, parent, name, at, {170, 170});
    Picture(holder, pics.Get("ui/button_round_blue.png"));
    GameObject* face = Box(e, holder, "Icon", {0, 4}, {110, 110});
    Picture(face, pics.Get(on), true);
    face->AddComponent<engine::Button>();
    auto* toggle = face->AddComponent<Toggle>();
    toggle->on = pics.Get(on);
    toggle->off = pics.Get(off);
    // The whole round face answers, not only the glyph.
    Picture(Box(e, face, "Hit", {0, -4}, {170, 170}), nullptr, true)->color = engine::Color::Clear();
}

// The rate button: the store page, and the game remembers that the player rated it.
void RateButton(engine::Engine& e, Pictures& pics, GameObject* parent, Vec2 at) {
    GameObject* b = Box(e, parent, "Rate", at, {170, 170});
    Picture(b, pics.Get("ui/button_round_orange.png"), true);
    b->AddComponent<engine::Button>();
    b->AddComponent<ButtonRate>();
    Picture(Box(e, b, "Icon", {0, 6}, {104, 104}), pics.Get("icons/star.png"));
    TextBox(e, b, "Caption", {0, -112}, {220, 50}, "评价", 40, kSky, true);
}

// The store page the rate buttons open (the game setting "rateGameUrl").
void StoreLink(engine::Engine& e) {
    auto* worker = e.CreateObject("JobWorker")->AddComponent<JobWorker>();
    worker->onLink2Store = [] {
        const std::string address = GameSettings::GetString("rateGameUrl", "");
        if (!address.empty()) engine::Application::OpenURL(address);
    };
}

// Where Play leads, so the player knows before tapping it.
std::string ContinueCaption() {
    const int world = Prefs::continuePlayWorld(), level = Prefs::continuePlayLevel();
    if (world < 0 || world >= Const::NUMWORLD || level < 0 || level >= Const::NUMLEVEL) return "选择世界继续";
    return fmt::format("{} · 世界 {} · 关卡 {}", ModeTitle(Prefs::continuePlayMode()), world + 1, level + 1);
}

// The privacy-policy and age-rating buttons, small in the bottom corners below the sound row.
void ComplianceButtons(engine::Engine& e, GameObject* canvas) {
    constexpr Vec2 kSize{220, 80};
    constexpr Vec2 kInset{24 + kSize.x / 2, 24 + kSize.y / 2};
    TKBBtn::Create(e, canvas, TKBBtn::BtnType::PRIVACY, "隐私政策", kInset, kSize);
    TKBBtn* age = TKBBtn::Create(e, canvas, TKBBtn::BtnType::AGE, "适龄提示", kInset, kSize);
    // Kept to the right edge whatever the window's width.
    if (auto* rt = age->GetComponent<engine::RectTransform>())
        rt->Set({1, 0}, {1, 0}, {0.5f, 0.5f}, {-kInset.x, kInset.y}, kSize);
}

}  // namespace

void BuildHomeScene(engine::Engine& e) {
    Pictures pics(e);
    // Asked for first: the largest picture of the first screen, decoding while the rest is built.
    const engine::SpriteRef background = pics.Get("screens/home_bg.png");
    MainCamera(e);
    e.CreateObject("FirstSceneController")->AddComponent<FirstSceneController>();
    // Made once per run; a later visit to home finds it alive.
    DDOLCameraUI::Create(e);

    GameObject* canvas = ScreenCanvas(e, "Canvas", 0);
    Picture(Fill(e, canvas, "Background"), background);

    GameObject* sign = Rect(e, canvas, "Title", {0.5f, 1}, {0.5f, 1}, {0, -110}, {980, 460});
    Picture(sign, pics.Get("screens/title_plaque.png"));
    TextBox(e, sign, "Name", {0, 0}, {780, 220}, "滑行弹珠", 150, kInk, true);
    Label(Rect(e, canvas, "Tagline", {0.5f, 1}, {0.5f, 1}, {0, -600}, {960, 80}), "拖动木块，连通轨道，让弹珠滚到终点", 46,
          kSky);

    GameObject* play = Box(e, canvas, "Play", {0, 150}, {620, 230});
    Picture(play, pics.Sliced("ui/button_green.png", kButtonBorder), true);
    auto* playButton = play->AddComponent<engine::Button>();
    auto* playIcon = Picture(Box(e, play, "Icon", {-190, 8}, {150, 150}),
                             pics.Get(std::string(Modes::Of(Modes::kFirstContinueMode).icon)));
    TextBox(e, play, "Label", {60, 8}, {380, 150}, "开始游戏", 88, kWhite, true);

    TextBox(e, canvas, "Continue", {0, -15}, {900, 60}, ContinueCaption(), 40, kSky);

    TextBox(e, canvas, "ModeCaption", {0, -170}, {900, 70}, "选择模式", 50, kSky, true);
    // One button per mode, side by side in the table's order, kModeButtonStep apart.
    std::vector<engine::Button*> modeButtons;
    const float firstX = -kModeButtonStep * static_cast<float>(Modes::kModes.size() - 1) / 2;
    for (std::size_t i = 0; i < Modes::kModes.size(); ++i) {
        const Vec2 at{firstX + kModeButtonStep * static_cast<float>(i), -340};
        modeButtons.push_back(ModeButton(e, pics, canvas, Modes::kModes[i], at)->GetComponent<engine::Button>());
    }

    SwitchButton<ButtonSoundToggle>(e, pics, canvas, "Sound", {-400, -700}, "icons/sound_on.png", "icons/sound_off.png");
    SwitchButton<ButtonMusicToggle>(e, pics, canvas, "Music", {-205, -700}, "icons/music_on.png", "icons/music_off.png");
    GameObject* more = Box(e, canvas, "MoreGames", {95, -700}, {340, 150});
    Picture(more, pics.Sliced("ui/button_purple.png", kButtonBorder), true);
    more->AddComponent<engine::Button>();
    more->AddComponent<ButtonMoreGames>();
    TextBox(e, more, "Label", {0, 6}, {310, 110}, "更多游戏", 54, kWhite, true);
    RateButton(e, pics, canvas, {400, -700});
    // Between the modes and the sound row: a level someone shared.
    EnterCodeButton(e, canvas, {0, -530});

    ComplianceButtons(e, canvas);

    SceneDialogs(e);
    e.Instantiate(kToastTemplate);
    StoreLink(e);
    e.CreateObject("BackKey")->AddComponent<HomeBackKey>();

    auto* home = e.CreateObject("HomeController")->AddComponent<HomeController>();
    home->gameMaster = kGameMasterTemplate;
    home->canvasRt = canvas->GetComponent<engine::RectTransform>();
    home->playButton = play;
    home->playIcon = playIcon;
    for (const Modes::Mode& row : Modes::kModes) home->modeIcons.push_back(pics.Get(std::string(row.icon)));
    engine::Handle<HomeController> h(home);
    playButton->onClick.Add(home, [h] { h->OnPlayClick(); });
    for (std::size_t i = 0; i < Modes::kModes.size(); ++i) {
        const Level::LevelMode mode = Modes::kModes[i].id;
        modeButtons[i]->onClick.Add(home, [h, mode] { h->SelectMode(mode); });
    }
}

void RegisterHomeScene(engine::Engine& engine) {
    engine.RegisterScene(kHomeScene, std::string(SceneName(kHomeScene)), BuildHomeScene);
}

}  // namespace content
