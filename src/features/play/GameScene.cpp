// The game scene's layout: header with the captions, the gem balance and the pause button; the move
// counters and the three header star slots; the board; undo, redo, hint, replay and skip below it.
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

#include <functional>
#include <string>

namespace content {
namespace {

using namespace scenekit;
using engine::GameObject;
using engine::Vec2;

constexpr float kBoardSide = 920;
constexpr Vec2 kBoardLowerLeft{-kBoardSide / 2, -480};
// Two rows of three under the board: the hint over the skip in the middle column, as the controller
// lines the skip button up under the hint button.
constexpr float kButtonRowY = -595;
constexpr float kSecondRowY = -800;
constexpr float kColumnX = 300;
constexpr float kRoundButton = 140;
constexpr float kCounterY = 650;
constexpr float kStarRowY = 530;
constexpr float kStarMovesX = 370;
constexpr Vec2 kStarMovesSize{300, 110};
// Dark wood on the light table behind the board.
constexpr engine::Color kStarMovesColor = engine::Color::Hex(0x7a4a26);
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
    GameObject* badge = Box(e, parent, name, {x, kCounterY}, {300, 120});
    Picture(badge, pics.Get("ui/counter_badge.png"));
    TextBox(e, badge, "Title", {0, 30}, {260, 44}, title, 34, kCounterTitle, true);
    return TextBox(e, badge, "Value", {0, -18}, {260, 64}, "0", 58, kWhite, true);
}

void BuildHeader(engine::Engine& e, Pictures& pics, GameObject* canvas, Board& board) {
    GameObject* header = Rect(e, canvas, "Header", {0.5f, 1}, {0.5f, 1}, {0, 0}, {1080, 220});
    Picture(header, pics.Get("ui/header_bar.png"));

    GameObject* pause = Box(e, header, "Pause", {-430, 10}, {150, 150});
    Picture(pause, pics.Get("ui/button_round_orange.png"), true);
    pause->AddComponent<engine::Button>();
    pause->AddComponent<ButtonPause>();
    Picture(Box(e, pause, "Icon", {0, 4}, {90, 90}), pics.Get("icons/pause.png"));

    board.worldNameText = TextBox(e, header, "WorldName", {0, 45}, {460, 80}, "世界 1", 64, kWhite, true);
    board.levelNameText = TextBox(e, header, "LevelName", {0, -30}, {460, 70}, "关卡 1", 52, kWhite);

    // The balance opens the shop, where a video pays gems; the plus says so.
    GameObject* gems = Box(e, header, "Gems", {365, 10}, {300, 106});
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

    GameObject* boardObject = Box(e, canvas, "Board", {0, 0}, {kBoardSide, kBoardSide});
    auto* boardRt = boardObject->GetComponent<engine::RectTransform>();
    boardRt->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, kBoardLowerLeft, {kBoardSide, kBoardSide});
    GameObject* hintRegion = Region(e, boardObject, "HintRegion", {0, 0}, {kBoardSide, kBoardSide});
    GameObject* ballRegion = Region(e, boardObject, "BallRegion", {0, 0}, {kBoardSide, kBoardSide});
    auto* board = boardObject->AddComponent<Board>();
    board->rt = boardRt;
    board->hintRegion = hintRegion;
    board->ballRegion = ballRegion;
    auto* hint = boardObject->AddComponent<BoardHint>();
    hint->board = board;

    BuildHeader(e, pics, canvas, *board);
    board->currentMoveText = Counter(e, pics, canvas, "CurrentMove", -330, "步数");
    board->targetMoveText = Counter(e, pics, canvas, "TargetMove", 0, "目标");
    board->bestMoveText = Counter(e, pics, canvas, "BestMove", 330, "最佳");

    GameObject* stars = Box(e, canvas, "HeaderStars", {0, kStarRowY}, {400, 120});
    for (int i = 0; i < 3; ++i) {
        GameObject* slot = Box(e, stars, "Slot" + std::to_string(i), {-120.f + 120.f * static_cast<float>(i), 0}, {100, 100});
        Picture(slot, pics.Get("pieces/star_slot.png"));
        // The board shows the star when one lands here.
        GameObject* star = Box(e, slot, "Star", {0, 0}, {96, 96});
        Picture(star, pics.Get("pieces/star.png"));
        board->headerStarTransforms.emplace_back(star);
    }
    // Right of the star row: what each star allows in Classic.
    board->starMovesText = TextBox(e, canvas, "StarMoves", {kStarMovesX, kStarRowY}, kStarMovesSize, "", 34, kStarMovesColor, true);

    GameObject* controls = Fill(e, canvas, "Controls");
    auto* undo = RoundButton(e, pics, controls, "Undo", {-kColumnX, kButtonRowY}, "ui/button_round_blue.png", "icons/undo.png", "撤销");
    auto* hintButton =
        RoundButton(e, pics, controls, "Hint", {0, kButtonRowY}, "ui/button_round_green.png", "icons/hint.png", "提示");
    auto* redo = RoundButton(e, pics, controls, "Redo", {kColumnX, kButtonRowY}, "ui/button_round_blue.png", "icons/redo.png", "重做");
    auto* replay = RoundButton(e, pics, controls, "Replay", {-kColumnX, kSecondRowY}, "ui/button_round_orange.png",
                               "icons/replay.png", "重玩");
    auto* skip = RoundButton(e, pics, controls, "SkipLevel", {0, kSecondRowY}, "ui/button_round_purple.png",
                             "icons/skip.png", "跳过");
    auto* shop = RoundButton(e, pics, controls, "Shop", {kColumnX, kSecondRowY}, "ui/button_round_pink.png",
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
    controller->affectedByAd = controls->GetComponent<engine::RectTransform>();
    board->undoButton = undo;
    board->redoButton = redo;
    auto* replayAction = replay->gameObject()->AddComponent<ButtonReplay>();
    replayAction->showConfirmDialog = true;
    replayAction->confirmWhen = Board::HasMovesToLose;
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
    controller->backKey = back;

    // Above the board and the header, so flying stars cross over both.
    board->starFlyingRegion = Fill(e, canvas, "StarFlyingRegion");
    BuildFirstMoveGuide(e, pics, canvas, *board);

    e.Instantiate(kDialogControllerTemplate);
    e.Instantiate(kDialogOverlayTemplate);
    e.Instantiate(kToastTemplate);
}

void RegisterGameScene(engine::Engine& engine) {
    engine.RegisterScene(kGameScene, std::string(SceneName(kGameScene)), BuildGameScene);
}

}  // namespace content
