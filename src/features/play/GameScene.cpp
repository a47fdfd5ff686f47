// The game scene's layout: header with the captions, the gem balance and the pause button; the move
// counters and the three header star slots; the board; undo, redo, hint, replay, skip and shop. In
// portrait they stand in one column; in landscape the board is on the left, the rest beside it.
#include "features/play/GameScene.h"

#include "features/play/Catalogue.h"
#include "features/dialogs/DialogTemplates.h"
#include "ui/widgets/BalanceLabel.h"
#include "features/play/FirstMoveGuide.h"
#include "ui/widgets/ShownWhile.h"
#include "ui/scenes/SceneIds.h"
#include "ui/TemplateNames.h"
#include "ui/widgets/SceneKit.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "services/playerdata/ConfigController.h"
#include "services/playerdata/Prefs.h"
#include "features/play/BoardHint.h"
#include "features/play/MainController.h"
#include "features/play/Board.h"
#include "features/play/BoardKeyboard.h"
#include "ui/audio/Music.h"
#include "ui/audio/Sound.h"
#include "ui/dialog/DialogType.h"
#include "ui/scenes/GenericButtons.h"

#include <algorithm>
#include <functional>
#include <string>

namespace content {
namespace {

using namespace scenekit;
using engine::GameObject;
using engine::Vec2;

constexpr float kBoardSide = 920;
constexpr float kRoundButton = 140;
constexpr Vec2 kCounterSize{300, 120};
constexpr Vec2 kStarsSize{400, 120};
constexpr Vec2 kBandSize{820, 84};
// Two rows of three buttons, the hint over the skip in the middle column, as the controller lines the
// skip button up under the hint button.
constexpr float kColumnX = 300;
constexpr float kCounterX = 330;
constexpr float kHeaderHeight = 220;
// The portrait column under the header, in its design units from the header's lower edge: the middle
// of the counters, of the star row, the board's top, the middles of the two button rows, and the end.
constexpr float kCounterDown = 90, kStarsDown = 210, kBoardDown = 300, kFirstRowBelowBoard = 115, kRowStep = 205;
constexpr float kColumnHeight = 1700;
// Landscape: a lower header, and the panel beside the board (counters, stars, the button rows) in its
// design units from its top.
constexpr float kWideHeaderHeight = 150;
constexpr float kPanelWidth = 1000, kPanelHeight = 770;
constexpr float kPanelCounterDown = 60, kPanelStarsDown = 195, kPanelBandDown = 300, kPanelFirstRowDown = 430;
constexpr float kMargin = 30;
constexpr float kPanelMinWidth = 880;
// The wooden tray drawn around the board: its picture is 1040 wide around a 960 playing area.
constexpr float kTrayPerSide = 1040.f / 960.f;
constexpr float kTrayRim = (kTrayPerSide - 1) / 2;
// Warm cream on the sunken wood of the counters.
constexpr engine::Color kCounterTitle = engine::Color::Hex(0xf3dfbf);

// A region over the whole board for overlays, the ball or flying stars, drawing nothing itself.
GameObject* Region(engine::Engine& e, GameObject* parent, const char* name, Vec2 lowerLeft, Vec2 size) {
    GameObject* o = e.CreateObject(name, parent);
    o->AddComponent<engine::RectTransform>()->Set({0, 0}, {0, 0}, {0, 0}, lowerLeft, size);
    return o;
}

// A round button with a white icon and a caption below it.
engine::Button* RoundButton(engine::Engine& e, Pictures& pics, GameObject* parent, const char* name, Vec2 at,
                            const char* face, const char* icon, const char* caption) {
    GameObject* b = Box(e, parent, name, at, {kRoundButton, kRoundButton});
    Picture(b, pics.Get(face), true);
    auto* button = b->AddComponent<engine::Button>();
    Picture(Box(e, b, "Icon", {0, 5}, {84, 84}), pics.Get(icon));
    TextBox(e, b, "Caption", {0, -kRoundButton / 2 - 24}, {220, 48}, caption, 38, kWhite, true);
    return button;
}

// A small gem price on a button's upper right, shown while `costs` says the action costs gems.
void PriceTag(engine::Engine& e, Pictures& pics, GameObject* button, int price, std::function<bool()> costs) {
    GameObject* tag = Box(e, button, "Price", {92, 30}, {125, 54});
    Picture(tag, pics.Get("ui/counter_badge.png"));
    Picture(Box(e, tag, "Gem", {-34, 0}, {42, 42}), pics.Get("pieces/gem.png"));
    TextBox(e, tag, "Value", {16, 0}, {66, 46}, std::to_string(price), 36, kWhite, true);
    auto* shown = button->AddComponent<ShownWhile>();
    shown->target = tag;
    shown->condition = std::move(costs);
}

// A badge with a small title over a number; returns the number's text.
engine::Text* Counter(engine::Engine& e, Pictures& pics, GameObject* parent, const char* name, float x,
                      const char* title) {
    GameObject* badge = Box(e, parent, name, {x, 0}, kCounterSize);
    Picture(badge, pics.Get("ui/counter_badge.png"));
    TextBox(e, badge, "Title", {0, 30}, {260, 44}, title, 34, kCounterTitle, true);
    return TextBox(e, badge, "Value", {0, -18}, {260, 64}, "0", 58, kWhite, true);
}

// What the layout moves when the window changes shape, held by handle as the layout outlives none of
// them but must not touch one that is gone.
struct GameParts {
    engine::Handle<GameObject> header;
    engine::Handle<GameObject> pause;
    engine::Handle<GameObject> worldName;
    engine::Handle<GameObject> levelName;
    engine::Handle<GameObject> gems;
    engine::Handle<GameObject> board;
    engine::Handle<GameObject> counters[3];
    engine::Handle<GameObject> stars;
    engine::Handle<GameObject> buttons[6];  // undo, hint, redo; replay, skip, shop
    // The first-move guide's line: under the star row where there is room, else on the (still empty) row.
    engine::Handle<GameObject> band;
};

void BuildHeader(engine::Engine& e, Pictures& pics, GameObject* canvas, Board& board, GameParts& parts) {
    GameObject* header = Rect(e, canvas, "Header", {0.5f, 1}, {0.5f, 1}, {0, 0}, {1080, kHeaderHeight});
    parts.header = header;
    Picture(header, pics.Get("ui/header_bar.png"));

    GameObject* pause = Box(e, header, "Pause", {-430, 10}, {150, 150});
    Picture(pause, pics.Get("ui/button_round_orange.png"), true);
    pause->AddComponent<engine::Button>();
    pause->AddComponent<ButtonPause>();
    parts.pause = pause;
    Picture(Box(e, pause, "Icon", {0, 4}, {90, 90}), pics.Get("icons/pause.png"));

    board.worldNameText = TextBox(e, header, "WorldName", {0, 45}, {460, 80}, "世界 1", 64, kWhite, true);
    board.levelNameText = TextBox(e, header, "LevelName", {0, -30}, {460, 70}, "关卡 1", 52, kWhite);
    parts.worldName = board.worldNameText->gameObject();
    parts.levelName = board.levelNameText->gameObject();

    // The balance opens the shop, where a video pays gems; the plus says so.
    GameObject* gems = Box(e, header, "Gems", {365, 10}, {300, 106});
    parts.gems = gems;
    Picture(gems, pics.Get("ui/balance_badge.png"), true);
    gems->AddComponent<engine::Button>();
    auto* shop = gems->AddComponent<ButtonOpenDialog>();
    shop->dialogType = DialogType::Shop;
    shop->dialogShow = DialogShow::REPLACE_CURRENT;
    Picture(Box(e, gems, "Gem", {-95, 0}, {86, 86}), pics.Get("pieces/gem.png"));
    auto* balance = TextBox(e, gems, "Balance", {20, 0}, {150, 80}, "0", 56, kWhite, true);
    balance->gameObject()->AddComponent<BalanceLabel>()->text = balance;
    GameObject* plus = Box(e, gems, "Plus", {118, 0}, {64, 64});
    Picture(plus, pics.Get("ui/button_round_green.png"));
    Picture(Box(e, plus, "Icon", {0, 2}, {40, 40}), pics.Get("icons/plus.png"));
}

// The wood bar across the whole width at `height`, its contents scaled with it: the pause at the left
// end, the names in the middle, the balance at the right end.
void PlaceHeader(const GameParts& g, float width, float height) {
    const float s = height / kHeaderHeight;
    Place(g.header, {0, 0}, {width, height}, 1, {0.5f, 1}, {0.5f, 1});
    Place(g.pause, {110 * s, 10 * s}, {150, 150}, s, {0.5f, 0.5f}, {0, 0.5f});
    Place(g.gems, {-175 * s, 10 * s}, {300, 106}, s, {0.5f, 0.5f}, {1, 0.5f});
    // The names shrink less than the bar, so a low window's header still reads.
    const float ts = std::min(1.f, s * 1.2f);
    Place(g.worldName, {0, 45 * s}, {460, 80}, ts);
    Place(g.levelName, {0, -30 * s}, {460, 70}, ts);
}

// Portrait: the header across the top, then the counters, the stars, the board and the two button
// rows in one column; a taller window opens the gaps (up to a limit, then centres the column), a
// shorter area (a banner below) shrinks the column.
void ArrangePortrait(const GameParts& g, const engine::LayoutFrame& f) {
    const float w = f.size.x, top = f.size.y / 2;
    PlaceHeader(g, w, kHeaderHeight);

    const float columnTop = top - kHeaderHeight, columnBottom = f.area.y;
    const float room = columnTop - columnBottom;
    const float s = std::min({1.f, room / kColumnHeight, w / 1080});
    const float extra = std::max(0.f, room - kColumnHeight * s);
    // Four gaps: above the counters, between the stars and the board, between the board and the
    // buttons, below them; each grows to a limit, what is left goes above and below evenly.
    const float gap = std::min(extra / 4, 160.f);
    const float rest = (extra - 4 * gap) / 2;
    const float y0 = columnTop - gap - rest;
    const float counterY = y0 - kCounterDown * s;
    for (int i = 0; i < 3; ++i)
        Place(g.counters[i], {kCounterX * s * static_cast<float>(i - 1), counterY}, kCounterSize, s);
    const float starsY = y0 - kStarsDown * s;
    Place(g.stars, {0, starsY}, kStarsSize, s);
    const float boardTop = y0 - kBoardDown * s - gap;
    // A tall screen has room for the line between the stars and the board; else it lies on the row.
    const float starsBottom = starsY - kStarsSize.y / 2 * s;
    const float trayTop = boardTop + kBoardSide * kTrayRim * s;
    const bool roomForBand = starsBottom - trayTop >= (kBandSize.y + 20) * s;
    Place(g.band, {0, roomForBand ? (starsBottom + trayTop) / 2 : starsY}, kBandSize, s);
    const float boardBottom = boardTop - kBoardSide * s;
    Place(g.board, {-kBoardSide * s / 2, boardBottom}, {kBoardSide, kBoardSide}, s, {0, 0});
    const float row1 = boardBottom - kFirstRowBelowBoard * s - gap;
    for (int i = 0; i < 6; ++i)
        Place(g.buttons[i], {kColumnX * s * static_cast<float>(i % 3 - 1), row1 - kRowStep * s * static_cast<float>(i / 3)},
              {kRoundButton, kRoundButton}, s);
}

// Landscape: the header across the whole width; below it the board at the largest size that fits on
// the left and the counters, stars and buttons beside it on the right, the pair centred.
void ArrangeLandscape(const GameParts& g, const engine::LayoutFrame& f) {
    const float w = f.size.x, top = f.size.y / 2;
    PlaceHeader(g, w, kWideHeaderHeight);

    const float areaTop = top - kWideHeaderHeight, areaBottom = f.area.y;
    const float room = areaTop - areaBottom;
    // The tray fills the height less a thin margin, unless the panel beside it would get too narrow.
    const float tray = std::max(200.f, std::min(room - kMargin, w - kPanelMinWidth - 3 * kMargin));
    const float side = tray / kTrayPerSide;
    const float panelRoom = w - tray - 3 * kMargin;
    const float ps = std::min({1.2f, panelRoom / kPanelWidth, (room - 2 * kMargin) / kPanelHeight});
    const float panelW = std::min(panelRoom, kPanelWidth * ps + 2 * kMargin);
    const float groupW = tray + kMargin + panelW;
    const float left = -groupW / 2;
    const float boardBottom = areaBottom + (room - side) / 2;
    const float s = side / kBoardSide;
    Place(g.board, {left + side * kTrayRim, boardBottom}, {kBoardSide, kBoardSide}, s, {0, 0});
    const float panelX = left + tray + kMargin + panelW / 2;
    const float extra = std::max(0.f, room - kPanelHeight * ps);
    const float panelTop = areaTop - extra * 0.3f;
    for (int i = 0; i < 3; ++i)
        Place(g.counters[i], {panelX + kCounterX * ps * static_cast<float>(i - 1), panelTop - kPanelCounterDown * ps},
              kCounterSize, ps);
    const float starsY = panelTop - kPanelStarsDown * ps;
    Place(g.stars, {panelX, starsY}, kStarsSize, ps);
    Place(g.band, {panelX, panelTop - kPanelBandDown * ps}, kBandSize, ps);
    const float row1 = panelTop - kPanelFirstRowDown * ps - extra * 0.2f;
    for (int i = 0; i < 6; ++i)
        Place(g.buttons[i],
              {panelX + kColumnX * ps * static_cast<float>(i % 3 - 1), row1 - kRowStep * ps * static_cast<float>(i / 3)},
              {kRoundButton, kRoundButton}, ps);
}

}  // namespace

void BuildGameScene(engine::Engine& e) {
    Pictures pics(e);
    MainCamera(e);
    // First, so that its start step (which loads the level into the board) runs before the board's.
    GameObject* controllerObject = e.CreateObject("MainController");
    auto* controller = controllerObject->AddComponent<MainController>();
    controller->gameMaster = kGameMasterTemplate;
    controller->music = Music::Type::None;  // the game screen picks its own track
    const auto* config = e.CreateObject("ConfigController")->AddComponent<ConfigController>();
    Catalogue::Install(e);

    GameObject* canvas = ScreenCanvas(e, "Canvas", 0);
    controller->canvasRt = canvas->GetComponent<engine::RectTransform>();
    Picture(Fill(e, canvas, "Background"), pics.Get("screens/game_bg.png"));
    engine::ShapeLayout* layout = ScreenLayout(e, canvas);
    GameParts parts;

    GameObject* boardObject = Box(e, canvas, "Board", {0, 0}, {kBoardSide, kBoardSide});
    auto* boardRt = boardObject->GetComponent<engine::RectTransform>();
    boardRt->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-kBoardSide / 2, -kBoardSide / 2}, {kBoardSide, kBoardSide});
    GameObject* hintRegion = Region(e, boardObject, "HintRegion", {0, 0}, {kBoardSide, kBoardSide});
    GameObject* ballRegion = Region(e, boardObject, "BallRegion", {0, 0}, {kBoardSide, kBoardSide});
    auto* board = boardObject->AddComponent<Board>();
    board->rt = boardRt;
    board->hintRegion = hintRegion;
    board->ballRegion = ballRegion;
    auto* hint = boardObject->AddComponent<BoardHint>();
    hint->board = board;

    parts.board = boardObject;
    BuildHeader(e, pics, canvas, *board, parts);
    board->currentMoveText = Counter(e, pics, canvas, "CurrentMove", -kCounterX, "步数");
    board->targetMoveText = Counter(e, pics, canvas, "TargetMove", 0, "目标");
    board->bestMoveText = Counter(e, pics, canvas, "BestMove", kCounterX, "最佳");
    parts.counters[0] = board->currentMoveText->gameObject()->parent();
    parts.counters[1] = board->targetMoveText->gameObject()->parent();
    parts.counters[2] = board->bestMoveText->gameObject()->parent();

    GameObject* stars = Box(e, canvas, "HeaderStars", {0, 0}, kStarsSize);
    for (int i = 0; i < 3; ++i) {
        GameObject* slot = Box(e, stars, "Slot" + std::to_string(i), {-120.f + 120.f * static_cast<float>(i), 0}, {100, 100});
        Picture(slot, pics.Get("pieces/star_slot.png"));
        // The board shows the star when one lands here.
        GameObject* star = Box(e, slot, "Star", {0, 0}, {96, 96});
        Picture(star, pics.Get("pieces/star.png"));
        board->headerStarTransforms.emplace_back(star);
    }
    parts.stars = stars;

    GameObject* controls = Fill(e, canvas, "Controls");
    auto* undo = RoundButton(e, pics, controls, "Undo", {0, 0}, "ui/button_round_blue.png", "icons/undo.png", "撤销");
    auto* hintButton =
        RoundButton(e, pics, controls, "Hint", {0, 0}, "ui/button_round_green.png", "icons/hint.png", "提示");
    auto* redo = RoundButton(e, pics, controls, "Redo", {0, 0}, "ui/button_round_blue.png", "icons/redo.png", "重做");
    auto* replay = RoundButton(e, pics, controls, "Replay", {0, 0}, "ui/button_round_orange.png",
                               "icons/replay.png", "重玩");
    auto* skip = RoundButton(e, pics, controls, "SkipLevel", {0, 0}, "ui/button_round_purple.png",
                             "icons/skip.png", "跳过");
    auto* shop = RoundButton(e, pics, controls, "Shop", {0, 0}, "ui/button_round_pink.png",
                             "icons/gem.png", "商店");
    auto* openShop = shop->gameObject()->AddComponent<ButtonOpenDialog>();
    openShop->dialogType = DialogType::Shop;
    openShop->dialogShow = DialogShow::REPLACE_CURRENT;
    // What the hint and the skip cost, while they cost anything.
    PriceTag(e, pics, hintButton->gameObject(), BoardHint::kHintCost, [] {
        const Board* b = Board::instance.get();
        return b != nullptr && !b->usedHint;
    });
    PriceTag(e, pics, skip->gameObject(), config->config.skipLevelCost,
             [] { return Prefs::unlockedLevel() == Prefs::currentLevel(); });
    controller->affectedByAd = SafeAreaOf(*layout);
    engine::Button* const row[] = {undo, hintButton, redo, replay, skip, shop};
    for (int i = 0; i < 6; ++i) parts.buttons[i] = row[i]->gameObject();
    board->undoButton = undo;
    board->redoButton = redo;
    auto* replayAction = replay->gameObject()->AddComponent<ButtonReplay>();
    replayAction->showConfirmDialog = true;
    replayAction->useScreenFader = true;
    controller->hintTr = hintButton->gameObject();
    controller->skipLevelTr = skip->gameObject();

    auto* keyboard = boardObject->AddComponent<BoardKeyboard>();
    keyboard->board = board;
    keyboard->hintButton = hintButton;

    engine::Handle<BoardHint> hintHandle(hint);
    hintButton->onClick.Add(hint, [hintHandle] {
        if (hintHandle) hintHandle->ShowHint();
    });
    engine::Handle<MainController> controllerHandle(controller);
    skip->onClick.Add(controller, [controllerHandle] {
        Sound::PlayButtonClick();
        if (controllerHandle) controllerHandle->SkipLevel();
    });

    // The back key leaves for the level list (a dialog, when one is open, takes the key first).
    auto* back = e.CreateObject("BackKey")->AddComponent<GotoScene>();
    back->sceneIndex = kLevelSelectScene;
    back->useScreenFader = true;
    back->useKeyCode = true;

    // Above the board and the header, so flying stars cross over both.
    board->starFlyingRegion = Fill(e, canvas, "StarFlyingRegion");
    BuildFirstMoveGuide(e, pics, canvas, *board);
    parts.band = canvas->FindChild("FirstMoveGuide/Content/Band");

    layout->arrange = [parts](const engine::LayoutFrame& f) {
        if (f.landscape())
            ArrangeLandscape(parts, f);
        else
            ArrangePortrait(parts, f);
    };
    layout->Apply();

    e.Instantiate(kDialogControllerTemplate);
    e.Instantiate(kDialogOverlayTemplate);
    e.Instantiate(kToastTemplate);
}

void RegisterGameScene(engine::Engine& engine) {
    engine.RegisterScene(kGameScene, std::string(SceneName(kGameScene)), BuildGameScene);
}

}  // namespace content
