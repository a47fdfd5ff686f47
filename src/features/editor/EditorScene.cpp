// The level editor scene's layout: fields and load button on top, the board in the middle, the
// editing buttons below, and the tile palette and hint panel that open over it.
#include "features/editor/EditorScene.h"
#include "rules/Modes.h"
#include "ui/scenes/SceneIds.h"

#include "features/play/Catalogue.h"
#include "features/play/MonoUtils.h"
#include "ui/widgets/SceneKit.h"
#include "features/editor/BoardEditor.h"
#include "features/editor/EditorStatus.h"
#include "ui/lang/Messages.h"
#include "features/editor/LevelEditorController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "rules/Level.h"
#include "ui/audio/Sound.h"
#include "ui/scenes/BaseController.h"

#include <algorithm>
#include <string>
#include <vector>

namespace content {
namespace {

using namespace scenekit;
using engine::GameObject;
using engine::Vec2;
using Path = TileDefs::Path;
using Type = TileDefs::Type;

constexpr float kBoardSide = 900;
// With a side of 900 this is (-450, -400), so in portrait at full scale the board covers x from
// -450 to 450 and y from -400 to 500 around the screen's middle.
constexpr Vec2 kBoardLowerLeft{-kBoardSide / 2, -400};
constexpr float kFieldRowY = 760;
constexpr float kButtonRowY = -520;
// The message line along the bottom, below the hint panel when that is open: room for three lines
// (a save's verdict, the solver's, a note on the file).
constexpr Vec2 kStatusAt{0, -905};
constexpr Vec2 kStatusSize{1060, 110};
constexpr float kStatusFont = 26;
constexpr Vec2 kButtonSize{240, 100};
constexpr float kPaletteCell = 150;
constexpr int kPaletteColumns = 6;

// Landscape: the board on the left at the largest size that fits, the fields, buttons, hint panel and
// message line beside it, in their portrait sizes scaled by one factor. Design offsets of the side
// panel from its top: the editing rows, the hint panel and the message line.
constexpr float kFieldsTop = kFieldRowY + 100;  // the fields' back panel's top edge
constexpr float kSideWidth = 1080, kSideHeight = 920;
constexpr float kSideRow1 = 430, kSideRow2 = 570, kSideHints = 720, kSideStatus = 865;
constexpr float kMargin = 30;

// The things the layout moves, with their portrait places (from the middle of a 1080 x 1920 screen).
struct EditorItem {
    engine::Handle<GameObject> object;
    Vec2 portrait;
    Vec2 size;
    float sideDown;  // landscape: from the side panel's top to its middle; the fields group: < 0
};

// Places everything again from the design constants on each call and never from current positions,
// so it can run any number of times without drift. Coordinates are measured from the screen's
// middle with y upwards.
void ArrangeEditor(const std::vector<EditorItem>& items, const engine::Handle<GameObject>& inputs,
                   const engine::Handle<GameObject>& board, const engine::LayoutFrame& f) {
    // Only the bottom edge comes from the usable area; the top is the screen's own. If the area
    // starts at -860 on a 1080 x 1920 screen, room is 1820 and middle is 50, so the layout shrinks
    // to about 0.948 and moves up by 50.
    const float bottom = f.area.y, top = f.size.y / 2;
    const float room = top - bottom, middle = (top + bottom) / 2;
    if (!f.landscape()) {
        // The cap of 1 means that portrait shrinks to fit but never grows beyond the design size.
        const float s = std::min({1.f, room / 1920, f.size.x / 1080});
        Place(inputs, {0, middle}, {1080, 1920}, s);
        // The board is placed by its lower-left corner, not its middle, because its pivot is (0,
        // 0). Scaling that corner along with the offsets keeps the board centred across the
        // screen.
        Place(board, {kBoardLowerLeft.x * s, middle + kBoardLowerLeft.y * s}, {kBoardSide, kBoardSide}, s, {0, 0});
        for (const EditorItem& i : items) Place(i.object, {i.portrait.x * s, middle + i.portrait.y * s}, i.size, s);
        return;
    }
    // The side panel may take at most 45% of the width. On a 1920 x 1080 frame with the full
    // height free, the limits are 1, 864 / 1080 = 0.8 and 1020 / 920, so ps is 0.8.
    const float ps = std::min({1.f, (f.size.x * 0.45f) / kSideWidth, (room - 2 * kMargin) / kSideHeight});
    // The board gets what the panel leaves after three margins: left, between and right. In the
    // same 1920 x 1080 frame that is min(1020, 1920 - 864 - 90) = 966. The floor of 200 wins over
    // the margins in a very small frame.
    const float side = std::max(200.f, std::min(room - 2 * kMargin, f.size.x - kSideWidth * ps - 3 * kMargin));
    const float groupW = side + kMargin + kSideWidth * ps;
    // The board and panel are centred as one group. Here groupW is 966 + 30 + 864 = 1860 and left
    // is -930, which leaves 30 at each screen edge.
    const float left = -groupW / 2;
    // The rect stays 900 x 900 and only the scale changes, here 966 / 900, so cell positions in
    // the board's local space hold in both orientations. Unlike ps, this scale may exceed 1.
    Place(board, {left, middle - side / 2}, {kBoardSide, kBoardSide}, side / kBoardSide, {0, 0});
    const float panelX = left + side + kMargin + kSideWidth * ps / 2;
    const float panelTop = middle + kSideHeight * ps / 2;
    // The fields group is a portrait-sized box: its top panel goes to the side panel's top.
    Place(inputs, {panelX, panelTop - kFieldsTop * ps}, {1080, 1920}, ps);
    // Items keep their portrait x within the panel, while their y comes from sideDown. With
    // panelTop at 368 and ps at 0.8, the first button row lands at 368 - 430 * 0.8 = 24.
    for (const EditorItem& i : items)
        Place(i.object, {panelX + i.portrait.x * ps, panelTop - i.sideDown * ps}, i.size, ps);
}

constexpr engine::Color kPanel = engine::Color::Hex(0xfff3e0);
constexpr engine::Color kFieldBack = engine::Color::White();

// The palette's tiles after the eraser: the six movable track shapes and the movable blank, the
// starts, the goals, then the fixed tiles with the blank blocker at cell 18.
const std::vector<TileP> kPalette = {
    {Type::Normal, {Path::Up, Path::Down}, false},    {Type::Normal, {Path::Left, Path::Right}, false},
    {Type::Normal, {Path::Up, Path::Right}, false},   {Type::Normal, {Path::Up, Path::Left}, false},
    {Type::Normal, {Path::Down, Path::Right}, false}, {Type::Normal, {Path::Down, Path::Left}, false},
    {Type::Normal, {}, false},
    {Type::Start, {Path::Up}, false},   {Type::Start, {Path::Down}, false},
    {Type::Start, {Path::Left}, false}, {Type::Start, {Path::Right}, false},
    {Type::Goal, {Path::Up}, false},    {Type::Goal, {Path::Down}, false},
    {Type::Goal, {Path::Left}, false},  {Type::Goal, {Path::Right}, false},
    {Type::Fixed, {Path::Up, Path::Down}, false},     {Type::Fixed, {Path::Left, Path::Right}, false},
    {Type::Fixed, {}, false},
    {Type::Fixed, {Path::Up, Path::Right}, false},    {Type::Fixed, {Path::Up, Path::Left}, false},
    {Type::Fixed, {Path::Down, Path::Right}, false},  {Type::Fixed, {Path::Down, Path::Left}, false},
};

// The caption's type is 40% of the button's height: 40 on a standard button, 36 on the 90-high
// ones of the hint panel. Pass captionOut when the text has to change after the scene is built.
engine::Button* TextButton(engine::Engine& e, Pictures& pics, GameObject* parent, const std::string& name, Vec2 at,
                           std::string_view caption, const char* face = "ui/button_green.png",
                           engine::Text** captionOut = nullptr, Vec2 size = kButtonSize) {
    GameObject* b = Box(e, parent, name, at, size);
    Picture(b, pics.Sliced(face, 40), true);
    auto* button = b->AddComponent<engine::Button>();
    engine::Text* text = TextBox(e, b, "Caption", {0, 0}, size, caption, size.y * 0.4f, kWhite, true);
    if (captionOut != nullptr) *captionOut = text;
    return button;
}

engine::InputField* IntegerField(engine::Engine& e, GameObject* parent, const std::string& name, Vec2 at, float width) {
    GameObject* o = Box(e, parent, name, at, {width, 90});
    Picture(o, nullptr, true)->color = kFieldBack;
    // The text box is 20 narrower than the field, which leaves 10 clear on each side.
    engine::Text* label = TextBox(e, o, "Text", {0, 0}, {width - 20, 90}, "", 44, kInk);
    auto* field = o->AddComponent<engine::InputField>();
    field->contentType = engine::InputField::ContentType::IntegerNumber;
    field->characterLimit = 4;
    field->textComponent = label;
    return field;
}

// A field with its title above it, in a group that shows and hides as one.
GameObject* TitledField(engine::Engine& e, GameObject* parent, const std::string& name, float x, float width,
                        std::string_view title, engine::InputField** fieldOut) {
    // In the group's 160 height the title covers 30 to 80 above the middle and the field -65 to
    // 25, so 5 remain between them.
    GameObject* group = Box(e, parent, name, {x, kFieldRowY}, {width, 160});
    TextBox(e, group, "Title", {0, 55}, {width, 50}, title, 34, kInkSoft, true);
    *fieldOut = IntegerField(e, group, "Field", {0, -20}, width);
    return group;
}

engine::Dropdown* ModeDropdown(engine::Engine& e, GameObject* parent, float x, float width) {
    GameObject* group = Box(e, parent, "Mode", {x, kFieldRowY}, {width, 160});
    TextBox(e, group, "Title", {0, 55}, {width, 50}, N_("mode"), 34, kInkSoft, true);
    GameObject* o = Box(e, group, "Dropdown", {0, -20}, {width, 90});
    Picture(o, nullptr, true)->color = kFieldBack;
    // Shows the first mode before anything is chosen. This needs at least one row in the modes
    // table, and Verbatim keeps the name out of translation, as the options are.
    engine::Text* caption = TextBox(e, o, "Label", {0, 0}, {width - 20, 90},
                                    engine::TextContent::Verbatim(Modes::kModes.front().name), 40, kInk);
    auto* dd = o->AddComponent<engine::Dropdown>();
    // The modes' own names, the same in every language.
    dd->translateOptions = false;
    dd->captionText = caption;
    dd->itemHeight = 90;
    // Item i is row i of the modes table.
    std::vector<std::string> names;
    for (const Modes::Mode& row : Modes::kModes) names.emplace_back(row.name);
    dd->AddOptions(names);
    return dd;
}

// The regions share the board's size and lower-left origin, so one cell position means the same
// spot in backs, tiles and hints.
GameObject* Region(engine::Engine& e, GameObject* parent, const char* name) {
    return Rect(e, parent, name, {0, 0}, {0, 0}, {0, 0}, {kBoardSide, kBoardSide});
}

// Binds a button to an editor operation, reached through the scene's instance when clicked.
template <class Target>
void Bind(engine::Button* button, void (Target::*operation)()) {
    // The click handler holds the member pointer, not a target object. A button can therefore be
    // bound before its target exists, as "New" is bound before the board is created, and a click
    // with no live target plays the sound and does nothing else.
    button->onClick.Add(button, [operation] {
        Sound::PlayButtonClick();
        if (Target* t = Target::instance.get()) (t->*operation)();
    });
}

// The cell number is the contract with BoardEditor::OnTileSelected: cell 0 erases and cell i
// stands for kPalette[i - 1]. Reordering or inserting entries in kPalette moves the cells,
// including the blank blocker at index 17 that kSpaceCell reaches as cell 18.
void BuildPalette(engine::Engine& e, Pictures& pics, GameObject* canvas, BoardEditor& board, const MonoUtils& utils) {
    GameObject* screen = Fill(e, canvas, "ListTilesScreen");
    // Blocks presses on the board behind the palette.
    Picture(screen, nullptr, true)->color = engine::Color::Hex(0x000000, 0.55f);
    // Rounds up so that a part-filled last row still counts: 18 cells give 3 rows, 19 give 4.
    const int rows = (kPaletteCells + kPaletteColumns - 1) / kPaletteColumns;
    const float gridWidth = kPaletteCell * kPaletteColumns + 40;
    const float gridHeight = kPaletteCell * static_cast<float>(rows) + 40;
    GameObject* panel = Box(e, screen, "Panel", {0, 80}, {gridWidth + 100, gridHeight + 180});
    Picture(panel, pics.Sliced("ui/dialog_panel.png", 60));
    GameObject* grid = Box(e, panel, "GridTiles", {0, 40}, {gridWidth, gridHeight});
    board.gridTiles = grid;

    for (int i = 0; i < kPaletteCells; ++i) {
        const int col = i % kPaletteColumns, row = i / kPaletteColumns;
        // Centres the cells on the grid's middle. The six columns run from -2.5 * 150 = -375 to
        // 375. Rows count downwards while y grows upwards, so with 4 rows the first is at 225 and
        // the last at -225.
        const Vec2 at{(static_cast<float>(col) - (kPaletteColumns - 1) / 2.f) * kPaletteCell,
                      ((static_cast<float>(rows) - 1) / 2.f - static_cast<float>(row)) * kPaletteCell};
        GameObject* cell = Box(e, grid, "Cell" + std::to_string(i), at, {kPaletteCell - 12, kPaletteCell - 12});
        engine::Image* image = Picture(cell, nullptr, true);
        image->preserveAspect = true;
        if (i == BoardEditor::kEraserCell) {
            image->color = engine::Color::Hex(0xeeeeee);
            TextBox(e, cell, "Caption", {0, 0}, {kPaletteCell - 12, 60}, N_("erase"), 36, kInk, true);
        } else if (static_cast<size_t>(i - 1) < kPalette.size()) {
            // FindTile gives an index into the tile pictures. A negative or too large index and an
            // empty sprite slot are all treated as no picture.
            const int k = utils.FindTile(kPalette[static_cast<size_t>(i - 1)]);
            if (k >= 0 && static_cast<size_t>(k) < utils.tileSprites.size() && utils.tileSprites[static_cast<size_t>(k)]) {
                image->SetSprite(utils.tileSprites[static_cast<size_t>(k)]);
            } else {
                // Without its picture the cell would act as a second eraser; it is left out instead.
                engine::Log::WarningF("editor palette: cell {} has no tile picture and is disabled", i);
                image->color = engine::Color::Hex(0x9e9e9e);
                // Together with the continue, which skips the button below, this leaves the cell
                // visible in grey but unable to choose anything.
                image->raycastTarget = false;
                continue;
            }
        }
        auto* button = cell->AddComponent<engine::Button>();
        // The index is captured by value because the loop variable is gone by the time of a click.
        // The board is looked up then too.
        button->onClick.Add(button, [i] {
            Sound::PlayButtonClick();
            if (BoardEditor* b = BoardEditor::instance.get()) b->OnTileSelected(i);
        });
    }
    Bind(TextButton(e, pics, panel, "Close", {0, -gridHeight / 2 - 40}, N_("close"), "ui/button_orange.png"),
         &BoardEditor::CloseListTileScreen);
    board.listTilesScreen = screen;
    // The palette starts hidden. The board has its handle from the line above and opens it through
    // OpenListTileScreen.
    screen->SetActive(false);
}

void BuildHintPanel(engine::Engine& e, Pictures& pics, GameObject* canvas, BoardEditor& board) {
    // At y -780 and 140 high the panel fills -850 to -710, exactly between the second button row
    // and the message line, so it covers neither.
    GameObject* panel = Box(e, canvas, "ListHintsScreen", {0, kButtonRowY - 260}, {1040, 140});
    Picture(panel, pics.Sliced("ui/dialog_panel.png", 60));
    constexpr Vec2 size{190, 90};
    // The five buttons are 190 wide and 204 apart, which leaves gaps of 14 and keeps the row, from
    // -503 to 503, inside the 1040-wide panel.
    Bind(TextButton(e, pics, panel, "AddHint", {-408, 0}, N_("mark +"), "ui/button_green.png", nullptr, size), &BoardEditor::AddHint);
    Bind(TextButton(e, pics, panel, "RemoveHint", {-204, 0}, N_("mark -"), "ui/button_green.png", nullptr, size),
         &BoardEditor::RemoveHint);
    Bind(TextButton(e, pics, panel, "ShowHint", {0, 0}, N_("show"), "ui/button_blue.png", nullptr, size), &BoardEditor::ShowHint);
    Bind(TextButton(e, pics, panel, "HideHint", {204, 0}, N_("hide"), "ui/button_blue.png", nullptr, size), &BoardEditor::HideHint);
    Bind(TextButton(e, pics, panel, "CloseHints", {408, 0}, N_("close"), "ui/button_orange.png", nullptr, size),
         &BoardEditor::CloseListHintScreen);
    board.listHintsScreen = panel;
    panel->SetActive(false);
}

// Each template is registered only if its name is still free, so a second call changes nothing.
// The names must match the default backTilePrefab and selectedTilePrefab strings in BoardEditor.
void RegisterEditorTemplates(engine::Engine& engine) {
    if (!engine.HasTemplate("EditorBackTile")) {
        engine.RegisterTemplate("EditorBackTile", [](engine::Engine& e, GameObject* parent) {
            GameObject* o = e.CreateObject("BackTile", parent);
            o->AddComponent<engine::RectTransform>()->Set({0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {100, 100});
            auto* img = o->AddComponent<engine::Image>();
            // Backs must not catch presses: the board's own image below them is what turns a press
            // into a cell selection. The selection marker switches this off for the same reason.
            img->raycastTarget = false;
            const MonoUtils* utils = MonoUtils::instance.get();
            img->SetSprite(utils != nullptr ? utils->cellSprite : nullptr);
            // With no cell picture the back becomes a half-transparent brown square. With one,
            // white leaves the picture's own colours as they are.
            img->color = img->sprite() ? engine::Color::White() : engine::Color::Hex(0x5c3a21, 0.55f);
            return o;
        });
    }
    if (!engine.HasTemplate("EditorSelectedTile")) {
        engine.RegisterTemplate("EditorSelectedTile", [](engine::Engine& e, GameObject* parent) {
            GameObject* o = e.CreateObject("SelectedTile", parent);
            o->AddComponent<engine::RectTransform>()->Set({0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {100, 100});
            auto* img = o->AddComponent<engine::Image>();
            img->raycastTarget = false;
            img->color = engine::Color::Hex(0xffeb3b, 0.35f);
            return o;
        });
    }
}

}  // namespace

// The order of the steps matters. The catalogue comes first because the palette needs its tile
// pictures, the board comes before the panels that store their handles in it, and the layout
// callback is set once every movable item is listed.
void BuildEditorScene(engine::Engine& e) {
    Pictures pics(e);
    MainCamera(e);
    MonoUtils* utils = Catalogue::Install(e);
    GameObject* canvas = ScreenCanvas(e, "Canvas", 0);
    Picture(Fill(e, canvas, "Background"), pics.Get("screens/game_bg.png"));
    engine::ShapeLayout* layout = ScreenLayout(e, canvas);

    GameObject* controllerObject = e.CreateObject("LevelEditorController");
    auto* controller = controllerObject->AddComponent<LevelEditorController>();

    // --- input panel ---------------------------------------------------------------------------------
    GameObject* inputs = Rect(e, canvas, "Inputs", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1080, 1920});
    // Centred at 690 and 340 high, this panel's top edge is at 860, the value of kFieldsTop that
    // the landscape layout aligns to the side panel. Move or resize it and that constant must
    // follow.
    Picture(Box(e, inputs, "PanelBack", {0, kFieldRowY - 70}, {1060, 340}), nullptr)->color = kPanel;
    controller->modeDropdown = ModeDropdown(e, inputs, -400, 220);
    engine::InputField* field = nullptr;
    // The field variable is reused for all four inputs, so each result has to be stored in the
    // controller before the next call overwrites it.
    TitledField(e, inputs, "World", -175, 190, N_("world"), &field);
    controller->worldInput = field;
    TitledField(e, inputs, "Level", 25, 170, N_("level"), &field);
    controller->levelInput = field;
    TitledField(e, inputs, "BoardSize", 215, 170, N_("size"), &field);
    controller->boardsizeInput = field;
    // The group is kept as well as the field: the controller gets the input itself, while the
    // board gets the group, so the title and field can be shown or hidden together.
    GameObject* targetGroup = TitledField(e, inputs, "TargetMove", 405, 170, N_("target"), &field);
    controller->targetMoveInput = field;

    engine::Text* loadCaption = nullptr;
    auto* load = TextButton(e, pics, inputs, "Load", {-140, kFieldRowY - 170}, N_("add"), "ui/button_blue.png", &loadCaption);
    controller->loadLevelText = loadCaption;
    Bind(load, &LevelEditorController::OnLoadClick);
    // An empty board at the chosen place, also where a record exists already (it is replaced on save).
    Bind(TextButton(e, pics, inputs, "New", {140, kFieldRowY - 170}, N_("new"), "ui/button_orange.png"), &BoardEditor::AddLevel);

    // --- board -----------------------------------------------------------------------------------------
    GameObject* boardObject =
        Rect(e, canvas, "BoardEditor", {0.5f, 0.5f}, {0, 0}, kBoardLowerLeft, {kBoardSide, kBoardSide});
    // The image has no picture but must exist and take presses, since it is the raycast target
    // through which the board receives pointer events.
    Picture(boardObject, nullptr, true)->color = engine::Color::Hex(0x8d5a35);
    GameObject* backs = Region(e, boardObject, "BacksRegion");
    GameObject* tilesRegion = Region(e, boardObject, "TilesRegion");
    GameObject* hintRegion = Region(e, boardObject, "HintRegion");
    auto* board = boardObject->AddComponent<BoardEditor>();
    board->rt = boardObject->GetComponent<engine::RectTransform>();
    board->backsRegion = backs;
    board->tilesRegion = tilesRegion;
    board->hintRegion = hintRegion;
    // Replaces the component's default name with the catalogue's, so the editor makes its tiles
    // from the prefab set there.
    board->tilePrefab = utils->tilePrefab;
    board->targetMoveInput = targetGroup;

    // --- editing buttons --------------------------------------------------------------------------------
    engine::Text* tileCaption = nullptr;
    engine::Text* starCaption = nullptr;
    std::vector<EditorItem> items;
    // Records a button with its portrait place and landscape offset and hands it back, so that
    // creating, listing and binding fit in one expression. These buttons are created at (0, 0) and
    // get their real place only when the layout is applied.
    auto item = [&items](engine::Button* b, Vec2 at, float sideDown) {
        items.push_back({b->gameObject(), at, kButtonSize, sideDown});
        return b;
    };
    Bind(item(TextButton(e, pics, canvas, "AddTile", {}, N_("add tile"), "ui/button_green.png", &tileCaption),
              {-390, kButtonRowY}, kSideRow1),
         &BoardEditor::OpenListTileScreen);
    auto* star = item(TextButton(e, pics, canvas, "AddStar", {}, N_("add star"), "ui/button_orange.png", &starCaption),
                      {-130, kButtonRowY}, kSideRow1);
    Bind(star, &BoardEditor::AddStar);
    Bind(item(TextButton(e, pics, canvas, "Hints", {}, N_("hints"), "ui/button_purple.png"), {130, kButtonRowY}, kSideRow1),
         &BoardEditor::OpenListHintScreen);
    Bind(item(TextButton(e, pics, canvas, "GenerateHint", {}, N_("gen hint"), "ui/button_purple.png"), {390, kButtonRowY},
              kSideRow1),
         &BoardEditor::GenerateHintPath);
    Bind(item(TextButton(e, pics, canvas, "Save", {}, N_("save"), "ui/button_pink.png"), {-130, kButtonRowY - 140}, kSideRow2),
         &BoardEditor::SaveLevel);
    Bind(item(TextButton(e, pics, canvas, "TestPlay", {}, N_("test play"), "ui/button_blue.png"), {130, kButtonRowY - 140},
              kSideRow2),
         &LevelEditorController::TestPlay);
    Bind(TextButton(e, pics, canvas, "CopyCode", {390, kButtonRowY - 140}, N_("code"), "ui/button_green.png"),
         &BoardEditor::CopyCode);
    // Beside Save and Test play, in the portrait row and in the side panel's.
    items.push_back({canvas->FindChild("CopyCode"), {390, kButtonRowY - 140}, kButtonSize, kSideRow2});
    board->addTileText = tileCaption;
    board->addStarText = starCaption;
    board->buttonAddStar = star->gameObject();

    GameObject* statusBox = Box(e, canvas, "Status", kStatusAt, kStatusSize);
    Picture(statusBox, nullptr)->color = engine::Color::Hex(0xfff3e0, 0.92f);
    auto* status = statusBox->AddComponent<EditorStatus>();
    status->text = TextBox(e, statusBox, "Text", {0, 0}, {kStatusSize.x - 30, kStatusSize.y - 4}, "", kStatusFont, kInk);

    items.push_back({statusBox, kStatusAt, kStatusSize, kSideStatus});

    BuildHintPanel(e, pics, canvas, *board);
    // BuildHintPanel has already made the panel inactive, so this relies on FindChild also
    // returning inactive children. Being in the list, the hidden panel still follows each layout
    // change and is in place when opened.
    items.push_back({canvas->FindChild("ListHintsScreen"), {0, kButtonRowY - 260}, {1040, 140}, kSideHints});
    // Built after the board, buttons and message line so that it lies over them. It fills the
    // canvas itself and is therefore not among the arranged items.
    BuildPalette(e, pics, canvas, *board, *utils);
    // The callback outlives this function, so it holds its own copy of the list and handles
    // instead of references to locals. Anything added to items after this point would not be
    // arranged.
    layout->arrange = [items, inputsHandle = engine::Handle<GameObject>(inputs),
                       boardHandle = engine::Handle<GameObject>(boardObject)](const engine::LayoutFrame& f) {
        ArrangeEditor(items, inputsHandle, boardHandle, f);
    };
    // Runs the first arrangement now; until then the listed buttons are still stacked at the
    // origin.
    layout->Apply();
    // The scene's share of the controllers' common steps: here only the banner's lift of the area.
    auto* banner = controllerObject->AddComponent<BaseController>();
    banner->canvasRt = canvas->GetComponent<engine::RectTransform>();
    // Gives the banner handling the layout's safe area to lift. ArrangeEditor then sees a higher
    // f.area.y and fits the editor into the room above it.
    banner->affectedByAd = SafeAreaOf(*layout);
    // The questions the editor asks (leave with unsaved changes, a board not saved) are the game's dialogs.
    SceneDialogs(e);
}

// Only registers: the scene's objects are made when the engine calls BuildEditorScene. The
// templates go in first, so they are known before a board asks for them by name.
void RegisterEditorScene(engine::Engine& engine) {
    RegisterEditorTemplates(engine);
    engine.RegisterScene(kEditorScene, std::string(SceneName(kEditorScene)), BuildEditorScene);
}

}  // namespace content
