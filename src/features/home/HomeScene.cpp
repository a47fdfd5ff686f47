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
#include "features/daily/DailyPlay.h"
#include "services/playerdata/DailyProgress.h"
#include "ui/scenes/JobWorker.h"
#include "ui/audio/Sound.h"
#include "ui/lang/Messages.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace content {
namespace {

using namespace scenekit;
using engine::GameObject;
using engine::Vec2;

constexpr float kButtonBorder = 64;
// The distance between the middles of two neighbouring mode buttons; in landscape they are scaled and
// placed in the right column.
constexpr float kModeButtonStep = 490;
constexpr float kWideModeScale = 0.9f, kWideModeY = -150;

// A wide coloured button with an icon on the left, a Chinese name and the mode's own name below it.
GameObject* ModeButton(engine::Engine& e, Pictures& pics, GameObject* parent, const Modes::Mode& mode, Vec2 at) {
    const std::string name(mode.name);
    GameObject* b = Box(e, parent, name, at, {450, 200});
    Picture(b, pics.Sliced(std::string(mode.button), kButtonBorder), true);
    b->AddComponent<engine::Button>();
    Picture(Box(e, b, "Icon", {-150, 6}, {112, 112}), pics.Get(std::string(mode.icon)));
    TextBox(e, b, "Title", {50, 28}, {290, 80}, std::string(mode.title), 62, kWhite, true);
    // The mode's own name, the same in every language.
    auto* sub = TextBox(e, b, "Mode", {50, -40}, {290, 56}, engine::TextContent::Verbatim(name), 40, kWhite);
    sub->color.a = 0.85f;
    return b;
}

// A round button whose picture flips between on and off.
template <class Toggle>
GameObject* SwitchButton(engine::Engine& e, Pictures& pics, GameObject* parent, const char* name, const char* on,
                         const char* off) {
    GameObject* holder = Box(e, parent, name, {0, 0}, {170, 170});
    Picture(holder, pics.Get("ui/button_round_blue.png"));
    GameObject* face = Box(e, holder, "Icon", {0, 4}, {110, 110});
    Picture(face, pics.Get(on), true);
    face->AddComponent<engine::Button>();
    auto* toggle = face->AddComponent<Toggle>();
    toggle->on = pics.Get(on);
    toggle->off = pics.Get(off);
    // The whole round face answers, not only the glyph.
    Picture(Box(e, face, "Hit", {0, -4}, {170, 170}), nullptr, true)->color = engine::Color::Clear();
    return holder;
}

// The rate button: the store page, and the game remembers that the player rated it.
GameObject* RateButton(engine::Engine& e, Pictures& pics, GameObject* parent) {
    GameObject* b = Box(e, parent, "Rate", {0, 0}, {170, 170});
    Picture(b, pics.Get("ui/button_round_orange.png"), true);
    b->AddComponent<engine::Button>();
    b->AddComponent<ButtonRate>();
    Picture(Box(e, b, "Icon", {0, 6}, {104, 104}), pics.Get("icons/star.png"));
    TextBox(e, b, "Caption", {0, -112}, {220, 50}, "评价", 40, kSky, true);
    return b;
}

// The store page the rate buttons open (the game setting "rateGameUrl").
void StoreLink(engine::Engine& e) {
    auto* worker = e.CreateObject("JobWorker")->AddComponent<JobWorker>();
    worker->onLink2Store = [] {
        const std::string address = GameSettings::GetString("rateGameUrl", "");
        if (!address.empty()) engine::Application::OpenURL(address);
    };
}

// The daily calendar and the level codes, a pair of buttons as wide as the mode buttons above them.
constexpr Vec2 kCodeRowButton = kCodeButtonSize;

// The daily calendar, between the modes and the sound row.
GameObject* DailyButton(engine::Engine& e, Pictures& pics, GameObject* parent) {
    GameObject* b = Box(e, parent, "Daily", {0, 0}, kCodeRowButton);
    Picture(b, pics.Sliced("ui/button_pink.png", kButtonBorder), true);
    b->AddComponent<engine::Button>();
    auto* go = b->AddComponent<ButtonPlay>();
    go->gotoIndex = kDailyScene;
    go->useScreenFader = true;
    Picture(Box(e, b, "Icon", {-170, 4}, {80, 80}), pics.Get("icons/star.png"));
    TextBox(e, b, "Label", {40, 4}, {320, 90}, "每日关卡", 56, kWhite, true);
    return b;
}

// Where Play leads, so the player knows before tapping it.
engine::TextContent ContinueCaption() {
    if (HomeController::PlayOffersDaily()) {
        const CivilDate today = DailyProgress::Today();
        return engine::TextContent::Format("每日关卡 · {0}{1}日 {2}",
                                           {engine::TextArg::Message(DailyPlay::MonthName(today)), today.day,
                                            engine::TextArg::Message(DailyPlay::WeekdayName(today))});
    }
    const int world = Prefs::continuePlayWorld(), level = Prefs::continuePlayLevel();
    if (world < 0 || world >= Const::NUMWORLD || level < 0 || level >= Const::NUMLEVEL) return "选择世界继续";
    return engine::TextContent::Format("{} · 世界 {} · 关卡 {}",
                                       {engine::TextArg::Message(ModeTitle(Prefs::continuePlayMode())), world + 1, level + 1});
}

constexpr Vec2 kComplianceSize{220, 80};
constexpr Vec2 kComplianceInset{24 + kComplianceSize.x / 2, 24 + kComplianceSize.y / 2};
constexpr Vec2 kLanguageSize{300, 80};

// The privacy-policy and age-rating buttons, small in the bottom corners below the sound row.
std::pair<GameObject*, GameObject*> ComplianceButtons(engine::Engine& e, GameObject* canvas) {
    TKBBtn* privacy = TKBBtn::Create(e, canvas, TKBBtn::BtnType::PRIVACY, "隐私政策", kComplianceInset, kComplianceSize);
    TKBBtn* age = TKBBtn::Create(e, canvas, TKBBtn::BtnType::AGE, "适龄提示", kComplianceInset, kComplianceSize);
    return {privacy->gameObject(), age->gameObject()};
}

// One thing on the home screen: its place in the portrait column (from the middle of a 1080 x 1920
// screen) and in the landscape pair of columns (from the middle of a 1920 x 1080 screen).
struct HomeItem {
    engine::Handle<GameObject> object;
    Vec2 size;
    Vec2 portrait;
    // -1 keeps to the top of a taller screen, 1 to the bottom, 0 stays in the middle.
    int portraitEdge;
    Vec2 landscape;
    float landscapeScale;
    // Where the layout put it last: an item moving in (Play's slide) keeps its way from there to a
    // new place when the layout changes under it.
    std::optional<Vec2> placed;
};

constexpr float kDesignHeight = 1920;
constexpr float kWideDesignHeight = 1080;

void PlaceKeepingMotion(HomeItem& item, Vec2 at, float scale) {
    GameObject* o = item.object.get();
    if (o == nullptr) return;
    const engine::Vec3 now = o->localPosition();
    const Vec2 moved = item.placed ? Vec2{now.x, now.y} - *item.placed : Vec2{};
    Place(o, at, item.size, scale);
    item.placed = at;
    if (moved != Vec2{}) o->SetLocalPosition({at.x + moved.x, at.y + moved.y, now.z});
}

// The small buttons along the bottom edge: privacy and age in the corners, the language between them.
struct BottomRow {
    engine::Handle<GameObject> privacy, age, language;
};

void ArrangeHome(std::vector<HomeItem>& items, const BottomRow& row, const engine::LayoutFrame& f) {
    const float areaBottom = f.area.y, top = f.size.y / 2;
    const float room = top - areaBottom, middle = (top + areaBottom) / 2;
    const bool wide = f.landscape();
    const float s = wide ? std::min({1.f, room / kWideDesignHeight, f.size.x / 1920})
                         : std::min({1.f, room / kDesignHeight, f.size.x / 1080});
    // A taller portrait screen moves the title up and the sound row down, by up to a quarter of the
    // extra height each; the rest stays as margins around the middle.
    const float spread = wide ? 0 : std::max(0.f, room - kDesignHeight * s) / 4;
    for (HomeItem& item : items) {
        if (wide) {
            PlaceKeepingMotion(item, {item.landscape.x * f.size.x / 1920, middle + item.landscape.y * s},
                               s * item.landscapeScale);
        } else {
            const float y = middle + item.portrait.y * s - static_cast<float>(item.portraitEdge) * spread;
            PlaceKeepingMotion(item, {item.portrait.x * s, y}, s);
        }
    }
    // The small buttons stay in the corners of the area, above a banner when one shows.
    const float lift = areaBottom + f.size.y / 2;
    Place(row.privacy, {kComplianceInset.x * s, lift + kComplianceInset.y * s}, kComplianceSize, s, {0.5f, 0.5f}, {0, 0});
    Place(row.age, {-kComplianceInset.x * s, lift + kComplianceInset.y * s}, kComplianceSize, s, {0.5f, 0.5f}, {1, 0});
    Place(row.language, {0, lift + kComplianceInset.y * s}, kLanguageSize, s, {0.5f, 0.5f}, {0.5f, 0});
}

// The language switch, small at the bottom between the compliance buttons: it names the language shown
// and a tap changes to the other one, stored for the next starts.
GameObject* LanguageButton(engine::Engine& e, Pictures& pics, GameObject* canvas) {
    GameObject* b = Box(e, canvas, "Language", {0, 0}, kLanguageSize);
    Picture(b, pics.Sliced("ui/button_blue.png", 32), true);
    auto* button = b->AddComponent<engine::Button>();
    TextBox(e, b, "Label", {0, 3}, {270, 60}, "语言：中文", 36, kWhite, true);
    button->onClick.Add(b, [button = engine::Handle<engine::Button>(button)] {
        Sound::PlayButtonClick();
        const bool chinese = lang::Messages::Current() == lang::Language::Chinese;
        lang::Messages::SwitchTo(chinese ? lang::Language::English : lang::Language::Chinese);
        // Every text lays itself out again at its next draw: this frame's picture changed.
        if (button) button->MarkDirty();
    });
    return b;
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
    engine::ShapeLayout* layout = ScreenLayout(e, canvas);
    std::vector<HomeItem> items;
    // Landscape: the title, the tagline and the sound row on the left; Play and the modes on the right.
    auto item = [&items](GameObject* o, Vec2 portrait, int edge, Vec2 landscape, float landscapeScale = 1) {
        items.push_back({o, o->GetComponent<engine::RectTransform>()->sizeDelta(), portrait, edge, landscape,
                         landscapeScale, std::nullopt});
    };

    GameObject* sign = Box(e, canvas, "Title", {0, 0}, {980, 460});
    Picture(sign, pics.Get("screens/title_plaque.png"));
    TextBox(e, sign, "Name", {0, 0}, {780, 220}, "滑行弹珠", 150, kInk, true);
    item(sign, {0, 620}, -1, {-480, 250}, 0.8f);
    GameObject* tagline = Box(e, canvas, "Tagline", {0, 0}, {960, 80});
    Label(tagline, "拖动木块，连通轨道，让弹珠滚到终点", 46, kSky);
    item(tagline, {0, 320}, -1, {-480, -10}, 0.9f);

    GameObject* play = Box(e, canvas, "Play", {0, 0}, {620, 230});
    item(play, {0, 150}, 0, {480, 300});
    Picture(play, pics.Sliced("ui/button_green.png", kButtonBorder), true);
    auto* playButton = play->AddComponent<engine::Button>();
    auto* playIcon = Picture(Box(e, play, "Icon", {-190, 8}, {150, 150}),
                             pics.Get(std::string(Modes::Of(Modes::kFirstContinueMode).icon)));
    TextBox(e, play, "Label", {60, 8}, {380, 150}, "开始游戏", 88, kWhite, true);

    item(TextBox(e, canvas, "Continue", {0, 0}, {900, 60}, ContinueCaption(), 40, kSky)->gameObject(), {0, -15}, 0,
         {480, 150});
    item(TextBox(e, canvas, "ModeCaption", {0, 0}, {900, 70}, "选择模式", 50, kSky, true)->gameObject(), {0, -170}, 0,
         {480, 15});
    // One button per mode, side by side in the table's order, kModeButtonStep apart.
    std::vector<engine::Button*> modeButtons;
    const float firstX = -kModeButtonStep * static_cast<float>(Modes::kModes.size() - 1) / 2;
    for (std::size_t i = 0; i < Modes::kModes.size(); ++i) {
        const float x = firstX + kModeButtonStep * static_cast<float>(i);
        GameObject* b = ModeButton(e, pics, canvas, Modes::kModes[i], {0, 0});
        item(b, {x, -340}, 0, {480 + x * kWideModeScale, kWideModeY}, kWideModeScale);
        modeButtons.push_back(b->GetComponent<engine::Button>());
    }

    // The daily calendar and a shared level's code, side by side under the modes, each under one of
    // them (two modes: the row's ends).
    constexpr float kCodeRowY = -530, kWideCodeRowY = -330;
    constexpr float kCodeRowX = kModeButtonStep / 2;
    item(DailyButton(e, pics, canvas), {-kCodeRowX, kCodeRowY}, 0, {480 - kCodeRowX * kWideModeScale, kWideCodeRowY},
         kWideModeScale);

    constexpr float kRowY = -700, kWideRowY = -270, kRowScale = 0.9f;
    item(SwitchButton<ButtonSoundToggle>(e, pics, canvas, "Sound", "icons/sound_on.png", "icons/sound_off.png"),
         {-400, kRowY}, 1, {-480 - 400 * kRowScale, kWideRowY}, kRowScale);
    item(SwitchButton<ButtonMusicToggle>(e, pics, canvas, "Music", "icons/music_on.png", "icons/music_off.png"),
         {-205, kRowY}, 1, {-480 - 205 * kRowScale, kWideRowY}, kRowScale);
    GameObject* more = Box(e, canvas, "MoreGames", {0, 0}, {340, 150});
    item(more, {95, kRowY}, 1, {-480 + 95 * kRowScale, kWideRowY}, kRowScale);
    Picture(more, pics.Sliced("ui/button_purple.png", kButtonBorder), true);
    more->AddComponent<engine::Button>();
    more->AddComponent<ButtonMoreGames>();
    TextBox(e, more, "Label", {0, 6}, {310, 110}, "更多游戏", 54, kWhite, true);
    item(RateButton(e, pics, canvas), {400, kRowY}, 1, {-480 + 400 * kRowScale, kWideRowY}, kRowScale);
    // Between the modes and the sound row: a level someone shared.
    item(EnterCodeButton(e, canvas, {0, 0}), {kCodeRowX, kCodeRowY}, 0, {480 + kCodeRowX * kWideModeScale, kWideCodeRowY},
         kWideModeScale);

    const auto [privacyButton, ageButton] = ComplianceButtons(e, canvas);
    GameObject* languageButton = LanguageButton(e, pics, canvas);
    layout->arrange = [items, privacy = engine::Handle<GameObject>(privacyButton),
                       age = engine::Handle<GameObject>(ageButton),
                       language = engine::Handle<GameObject>(languageButton)](const engine::LayoutFrame& f) mutable {
        ArrangeHome(items, {privacy, age, language}, f);
    };
    layout->Apply();

    SceneDialogs(e);
    e.Instantiate(kToastTemplate);
    StoreLink(e);
    e.CreateObject("BackKey")->AddComponent<HomeBackKey>();

    auto* home = e.CreateObject("HomeController")->AddComponent<HomeController>();
    home->gameMaster = kGameMasterTemplate;
    home->canvasRt = canvas->GetComponent<engine::RectTransform>();
    home->affectedByAd = SafeAreaOf(*layout);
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
