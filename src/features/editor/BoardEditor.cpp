// The editor board: layout, palette, stars, moves, shortcuts, hint path generation and saving.
#include "features/editor/BoardEditor.h"
#include "ui/lang/Messages.h"
#include "rules/Modes.h"

#include "features/play/MonoUtils.h"
#include "features/editor/EditorDialogs.h"
#include "features/editor/EditorStatus.h"
#include "features/editor/LevelEditorController.h"
#include "features/editor/SolutionReport.h"
#include "engine/platform/Clipboard.h"
#include "rules/LevelCode.h"
#include "engine/core/Engine.h"
#include "engine/platform/Input.h"
#include "engine/platform/Log.h"
#include "engine/routine/Timer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "rules/Const.h"
#include "rules/LevelJson.h"
#include "rules/MoveRule.h"
#include "rules/PathWalk.h"
#include "features/play/GridVec.h"
#include "features/play/Tile.h"
#include "features/play/TileWalk.h"
#include "features/play/TileHint.h"
#include "ui/dialog/DialogController.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

namespace {
// A star is drawn a little under half a cell wide; on a bend it sits this share of a cell towards the
// inside corner on each axis (the game board's placement).
constexpr float kStarCellShare = 0.45f;
constexpr float kBendStarPull = 0.13f;
// An upper limit, not a fixed value: MakeOverlay takes the smaller of this and the template's own
// alpha, so a fainter template stays as faint as it is.
constexpr float kMarkerAlpha = 0.6f;

constexpr const char* kAddOrLoadFirst = N_("You need to add or load level first");

// Null when the holder is gone or carries no field, so callers test the result before they write
// to it.
engine::InputField* FieldOf(const engine::Handle<engine::GameObject>& holder) {
    engine::GameObject* o = holder.get();
    return o != nullptr ? o->GetComponentInChildren<engine::InputField>(true) : nullptr;
}

void SetCaption(const engine::Handle<engine::Text>& text, std::string_view caption) {
    if (engine::Text* t = text.get()) t->SetText(caption);
}

// Destroy does not take effect at once: the objects stay among the region's children until the end
// of the frame. Code that reads a region in the same frame has to skip those being destroyed, as
// HintOverlaysInOrder does.
void DestroyChildren(engine::Engine& eng, const engine::Handle<engine::GameObject>& region) {
    if (engine::GameObject* r = region.get())
        for (const auto& child : r->children()) eng.Destroy(child.get());
}

bool ValidBoardSize(int size) { return size >= 1 && size <= LevelJson::MAX_SIZE; }
}  // namespace

void BoardEditor::Awake() {
    instance = this;
    SetAsCurrent(lifetime());
    if (!rt) rt = GetComponent<engine::RectTransform>();
    folders = LevelFolders::FromEngine();
}

// --- helpers -----------------------------------------------------------------------------------------

engine::Vec3 BoardEditor::GetLocalPosition(GridPos cell) const {
    // The centre of a cell, measured from the corner where cell 0,0 begins. With cells 100 wide,
    // cell 2,0 is centred at 250,50. OnPointerDown does the reverse, so the two must agree on the
    // origin.
    return {(static_cast<float>(cell.x) + 0.5f) * tileWidth, (static_cast<float>(cell.y) + 0.5f) * tileWidth, 0};
}

engine::Vec3 BoardEditor::GetPathVector(TileDefs::Path path) { return gridvec::PathVector(path); }

// Null means an empty cell, whether the map has no entry or the entry's handle no longer leads to
// a tile.
Tile* BoardEditor::GetTile(GridPos position) const {
    auto it = tiles.find(position);
    return it == tiles.end() ? nullptr : it->second.get();
}

// Counts the flags in the tiles' descriptions, not the star objects, so a star whose picture could
// not be made still counts towards the limit.
int BoardEditor::GetNumStarAdded() const {
    int n = 0;
    for (const auto& [cell, handle] : tiles)
        if (const Tile* t = handle.get(); t != nullptr && t->p != nullptr && t->p->hasStar) ++n;
    return n;
}

// The gate for actions that need a level. It reports the refusal itself, so callers just return on
// false.
bool BoardEditor::CheckAddorLoadLevel() const {
    if (addLevel || loadLevel) return true;
    EditorStatus::Error(kAddOrLoadFirst);
    return false;
}

void BoardEditor::UpdateAddTileText() { SetCaption(addTileText, GetTile(selectedPosition) ? N_("edit tile") : N_("add tile")); }

void BoardEditor::UpdateAddStarText() {
    const Tile* t = GetTile(selectedPosition);
    SetCaption(addStarText, t != nullptr && t->p != nullptr && t->p->hasStar ? N_("del star") : N_("add star"));
}

// Call this before a tile is destroyed or gets another description. Otherwise the old start or
// goal would still hold its role, and OnTileSelected would refuse to place a new one on another
// cell.
void BoardEditor::ClearRole(Tile* tile) {
    if (startTile == tile) startTile.reset();
    if (goalTile == tile) goalTile.reset();
}

// Being selected is not enough: a field that is selected but no longer focused leaves the
// shortcuts to the board.
bool BoardEditor::TypingInField() const {
    const auto* events = engine().FindService<engine::EventSystem>();
    engine::GameObject* selected = events != nullptr ? events->currentSelectedGameObject() : nullptr;
    const auto* field = selected != nullptr ? selected->GetComponent<engine::InputField>() : nullptr;
    return field != nullptr && field->isFocused();
}

// Reads the region's children and not the hints map, because the map is keyed by cell and knows
// nothing of the order along the path. BoardRecord saves the hint path in exactly this order.
// Overlays already marked for destruction are left out, so a path replaced in this frame does not
// appear twice.
std::vector<TileHint*> BoardEditor::HintOverlaysInOrder() const {
    std::vector<TileHint*> out;
    if (engine::GameObject* region = hintRegion.get())
        for (const auto& child : region->children())
            if (!child->IsDestroying())
                if (auto* h = child->GetComponent<TileHint>()) out.push_back(h);
    return out;
}

// --- board reset and layout ------------------------------------------------------------------------------

void BoardEditor::ResetVariables() {
    // Empties the board but leaves level, size, the added and loaded flags and hintGenerated to
    // the caller. The old tiles live on until the end of the frame, so the descriptions they point
    // to must outlive this call; that is why callers move the old level to retired_ and do not
    // free it.
    engine::Engine& eng = engine();
    if (engine::GameObject* marker = selectedTile.get()) eng.Destroy(marker);
    selectedTile.reset();
    DestroyChildren(eng, tilesRegion);
    DestroyChildren(eng, hintRegion);
    DestroyChildren(eng, backsRegion);
    pathTiles.clear();
    startTile.reset();
    goalTile.reset();
    numStarLoaded = 0;
    SetCaption(addTileText, N_("add tile"));
    SetCaption(addStarText, N_("add star"));
    if (engine::InputField* field = FieldOf(targetMoveInput)) field->SetText("0");
    tiles.clear();
    hints.clear();
}

// Needs level and size to be set first: the size gives the cell width, and the level's mode
// decides which control is shown. Tiles and overlays are made after it because they take their
// width from tileWidth.
void BoardEditor::LoadBaseBoard() {
    if (!rt) rt = GetComponent<engine::RectTransform>();
    const engine::RectTransform* r = rt.get();
    // Cells are square and only the board's width counts: a board 600 wide with 4 cells per side
    // gives cells of 150. With no rectangle or no size the width is 0, and OnPointerDown then
    // ignores presses instead of dividing by it.
    tileWidth = r != nullptr && size > 0 ? r->rect().width / static_cast<float>(size) : 0.f;
    if (tileWidth <= 0) engine::Log::Error("BoardEditor: the board has no rectangle; cells have no width");
    engine::Engine& eng = engine();
    auto place = [&](engine::GameObject* o, GridPos cell) {
        o->SetLocalScale({1, 1, 1});
        if (auto* cellRt = o->GetComponent<engine::RectTransform>()) cellRt->SetSizeDelta({tileWidth, tileWidth});
        o->SetLocalPosition(GetLocalPosition(cell));
    };
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (engine::GameObject* back = eng.Instantiate(backTilePrefab, backsRegion.get())) place(back, {x, y});

    // Each new layout starts with cell 0,0 selected. The marker is a child of the board itself and
    // not of one of the regions, which is why ResetVariables destroys it through its own handle.
    selectedPosition = {0, 0};
    if (engine::GameObject* marker = eng.Instantiate(selectedTilePrefab, gameObject())) {
        place(marker, selectedPosition);
        selectedTile = marker;
    }

    // One of the two controls is shown, never both: the star button in modes that collect stars,
    // the target move field in the others and when there is no level.
    const bool star = level != nullptr && Modes::CollectsStars(level->mode);
    if (engine::GameObject* b = buttonAddStar.get()) b->SetActive(star);
    if (engine::GameObject* f = targetMoveInput.get()) f->SetActive(!star);
}

// The tile only borrows the description. The caller must keep it alive, at an unchanged address,
// for as long as the tile exists: LoadLevel passes elements of level->maps, the others pass
// entries of madeDescriptions_. On failure it returns null and the tiles map stays as it was.
Tile* BoardEditor::MakeTile(GridPos cell, TileP* description) {
    engine::Engine& eng = engine();
    engine::GameObject* object = eng.Instantiate(tilePrefab, tilesRegion.get());
    Tile* tile = object != nullptr ? object->GetComponent<Tile>() : nullptr;
    if (tile == nullptr) {
        engine::Log::ErrorF("BoardEditor: template \"{}\" gave no Tile; cell {},{} left empty", tilePrefab, cell.x, cell.y);
        if (object != nullptr) eng.Destroy(object);
        return nullptr;
    }
    object->SetLocalScale({1, 1, 1});
    tile->p = description;
    tile->position = cell;
    tile->width = tileWidth;
    object->SetLocalPosition(GetLocalPosition(cell));
    // Without this listener a dragged tile would stay filed under its old cell, and saving,
    // collision checks and the path walk would all see the wrong board.
    tile->onTileMoveComplete.Add(this, [this](Tile* t, GridPos to) { OnMoveTileComplete(t, to); });
    tiles[cell] = tile;
    return tile;
}

// Adds the tile's first two directions. On a straight piece they cancel out and the star stays in
// the centre; on a bend they point to the inside corner. With unit vectors for right and up and a
// width of 100, the star lands at 13,13.
void BoardEditor::SetStarPosition(Tile& tile, engine::GameObject& star) const {
    const auto& paths = tile.p->paths;
    // With fewer than two directions there is no bend to lean towards, so the star stays in the
    // centre.
    if (paths.size() < 2) {
        star.SetLocalPosition({});
        return;
    }
    const engine::Vec3 sum = GetPathVector(paths[0]) + GetPathVector(paths[1]);
    star.SetLocalPosition(sum == engine::Vec3{} ? engine::Vec3{} : sum * (kBendStarPull * tile.width));
}

// Makes only the picture and links it to the tile; setting hasStar is the caller's part. The tile
// must have its description already, because the star's place is worked out from its paths.
// Returns null when no star could be made.
engine::GameObject* BoardEditor::MakeStar(Tile& tile) {
    MonoUtils* utils = MonoUtils::instance.get();
    if (utils == nullptr) return nullptr;
    engine::GameObject* star = engine().Instantiate(utils->starPrefab, tile.gameObject());
    if (star == nullptr) return nullptr;
    star->SetLocalScale({1, 1, 1});
    // The template's picture is a child at its native size; it is scaled, the star object is not.
    engine::GameObject* picture = star->GetComponent<engine::Image>() == nullptr && star->ChildCount() > 0 ? star->Child(0) : star;
    if (auto* picRt = picture->GetComponent<engine::RectTransform>()) {
        // With cells 200 wide the side is 90. A child picture of 180 by 120 is then scaled by 90 /
        // 180 = 0.5 on both axes, so its longer edge fits and its proportions stay.
        const float side = tileWidth * kStarCellShare;
        if (picture == star) {
            picRt->SetSizeDelta({side, side});
        } else {
            const engine::Vec2 native = picRt->sizeDelta();
            const float largest = std::max(native.x, native.y);
            // A picture without a size keeps its scale, as there is nothing to divide by.
            if (largest > 0) picture->SetLocalScale({side / largest, side / largest, 1});
        }
    }
    SetStarPosition(tile, *star);
    tile.star = star;
    return star;
}

// Draws a whole route and files its overlays by cell. If a route has two overlays on one cell, the
// map keeps the later one, while both remain children of the hint region.
void BoardEditor::MakeHintOverlays(const std::vector<GridPos>& route) {
    MonoUtils* utils = MonoUtils::instance.get();
    if (utils == nullptr) return;
    const size_t n = route.size();
    if (n == 1) {
        engine::Log::Warning("BoardEditor: a hint path of one point cannot be drawn; no hint overlay");
        return;
    }
    for (TileHint* hint :
         TileHint::BuildRoute(engine(), utils->tileHintPrefab, hintRegion.get(), route, tileWidth, "BoardEditor"))
        hints[hint->position] = hint;
}

// --- add and load ------------------------------------------------------------------------------------------

void BoardEditor::AddLevel() {
    const LevelEditorController* controller = LevelEditorController::instance.get();
    Level fresh;
    // Without a controller the new board falls back to the classic mode with 4 cells per side.
    fresh.mode = controller != nullptr ? controller->levelmode : Level::LevelMode::Classic;
    fresh.size = controller != nullptr ? controller->boardSize : 4;
    fresh.targetMove = 0;
    // Checked before anything is cleared, so a refused size leaves the current board untouched.
    if (!ValidBoardSize(fresh.size)) {
        EditorStatus::ErrorF("BoardEditor: a board of {} cells per side cannot be made (1 to {})", fresh.size,
                             LevelJson::MAX_SIZE);
        return;
    }
    ResetVariables();
    if (level) retired_.push_back(std::move(level));
    level = std::make_unique<Level>(std::move(fresh));
    size = level->size;
    LoadBaseBoard();
    addLevel = true;
    // The fresh board becomes the baseline for HasUnsavedChanges, so a new level closed without
    // edits does not count as changed.
    savedText_ = BoardText();
    EditorStatus::InfoF("BoardEditor: a new {}x{} board for {}", size, size, PlaceName());
}

void BoardEditor::LoadLevel(Level record) {
    if (!ValidBoardSize(record.size)) {
        EditorStatus::ErrorF("BoardEditor: the record's board of {} cells per side cannot be edited", record.size);
        return;
    }
    // Tiles of the old record die at the end of the frame and still point into it until then.
    if (level) retired_.push_back(std::move(level));
    // The record must reach its final place before tiles are made, because each tile keeps a
    // pointer into level->maps. Resizing or reassigning maps later would leave those pointers
    // dangling; SaveLevel, which does reassign it, links the tiles again.
    level = std::make_unique<Level>(std::move(record));
    ResetVariables();
    size = level->size;
    // Comes after ResetVariables, which sets this field to 0.
    if (engine::InputField* field = FieldOf(targetMoveInput)) field->SetText(std::to_string(level->targetMove));
    LoadBaseBoard();

    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Cells are stored row by row: on a board of size 4, cell x 1, y 2 is entry 2 * 4 + 1
            // = 9. BoardRecord writes them in the same order.
            const auto i = static_cast<size_t>(y * size + x);
            // A record with too few entries is accepted; the cells it does not cover stay empty.
            if (i >= level->maps.size()) continue;
            TileP& desc = level->maps[i];
            if (desc.type == TileDefs::Type::None) continue;
            Tile* tile = MakeTile({x, y}, &desc);
            if (tile == nullptr) continue;
            // If a record holds several start or goal tiles, the last one read takes the role.
            if (desc.type == TileDefs::Type::Start) startTile = tile;
            if (desc.type == TileDefs::Type::Goal) goalTile = tile;
            // Once the limit is reached, further stars are removed from the record itself and not
            // just left undrawn, so the next save writes the level without them. Which ones stay
            // depends on the reading order, row by row from y 0.
            if (numStarLoaded == kMaxStars) {
                desc.hasStar = false;
            } else if (desc.hasStar) {
                MakeStar(*tile);
                ++numStarLoaded;
            }
        }
    }
    MakeHintOverlays(level->hintPath);
    ShowHint();
    UpdateAddStarText();
    UpdateAddTileText();
    loadLevel = true;
    savedText_ = BoardText();
    EditorStatus::InfoF("BoardEditor: {} loaded", PlaceName());
}

// --- selection and palette -----------------------------------------------------------------------------------

void BoardEditor::OnPointerDown(engine::PointerEventData& e) {
    if (tileWidth <= 0) return;
    const engine::Vec3 local = gameObject()->InverseTransformPoint(e.worldPosition);
    // A press on the board's very top or right edge lands one cell past the last; a cell outside the
    // board would take a tile or a hint marker that the game then refuses, so the last cell it is.
    auto cell = [this](float v) { return std::clamp(static_cast<int>(std::trunc(v / tileWidth)), 0, std::max(size - 1, 0)); };
    // With cells 100 wide on a board of size 4, a press at 400,250 gives cells 4 and 2, and the 4
    // is brought back to 3.
    selectedPosition = {cell(local.x), cell(local.y)};
    if (engine::GameObject* marker = selectedTile.get()) marker->SetLocalPosition(GetLocalPosition(selectedPosition));
    UpdateAddTileText();
    UpdateAddStarText();
}

void BoardEditor::OpenListTileScreen() {
    if (!CheckAddorLoadLevel()) return;
    if (engine::GameObject* panel = listTilesScreen.get()) panel->SetActive(true);
}

void BoardEditor::CloseListTileScreen() {
    if (engine::GameObject* panel = listTilesScreen.get()) panel->SetActive(false);
}

void BoardEditor::OpenListHintScreen() {
    if (!CheckAddorLoadLevel()) return;
    if (engine::GameObject* panel = listHintsScreen.get()) panel->SetActive(true);
}

void BoardEditor::CloseListHintScreen() {
    if (engine::GameObject* panel = listHintsScreen.get()) panel->SetActive(false);
}

// The palette cell's picture decides what happens. No picture means erase; any other is looked up
// in the catalogue, where the sprite at position k belongs to the description at position k. The
// keys for the space and eraser cells come through here too.
void BoardEditor::OnTileSelected(int index) {
    CloseListTileScreen();
    engine::GameObject* grid = gridTiles.get();
    if (grid == nullptr || index < 0 || index >= grid->ChildCount()) {
        engine::Log::ErrorF("BoardEditor: the palette has no cell {}", index);
        return;
    }
    const engine::Image* picture = grid->Child(index)->GetComponent<engine::Image>();
    const engine::SpriteRef sprite = picture != nullptr ? picture->sprite() : nullptr;

    Tile* existing = GetTile(selectedPosition);
    if (!sprite) {
        if (existing != nullptr) {
            // The tile leaves the map and gives up its role before Destroy, since the object
            // itself lives until the end of the frame and would otherwise still be found as the
            // tile of this cell.
            tiles.erase(selectedPosition);
            ClearRole(existing);
            engine().Destroy(existing->gameObject());
            SetCaption(addTileText, N_("add tile"));
        }
        return;
    }

    MonoUtils* utils = MonoUtils::instance.get();
    int k = -1;
    if (utils != nullptr) {
        const auto it = std::find(utils->tileSprites.begin(), utils->tileSprites.end(), sprite);
        if (it != utils->tileSprites.end()) k = static_cast<int>(it - utils->tileSprites.begin());
    }
    // Covers a missing catalogue, an unknown picture and a sprite list longer than the description
    // list.
    if (k < 0 || static_cast<size_t>(k) >= utils->tilePs.size()) {
        engine::Log::ErrorF("BoardEditor: palette cell {} shows a picture that is not in the catalogue", index);
        return;
    }
    const TileP& templ = utils->tilePs[static_cast<size_t>(k)];
    // A copy of its own for each placed tile: AddStar changes hasStar in the description, and with
    // a shared one that would alter the catalogue and every tile of the same kind.
    auto fresh = std::make_unique<TileP>(TileP{templ.type, templ.paths, templ.hasStar});

    // A level has one start and one goal. Choosing the same kind again on the cell that already
    // holds it is allowed, as it just replaces itself.
    if (fresh->type == TileDefs::Type::Start && startTile && startTile->position != selectedPosition) {
        EditorStatus::Error("Start tile already exists");
        return;
    }
    if (fresh->type == TileDefs::Type::Goal && goalTile && goalTile->position != selectedPosition) {
        EditorStatus::Error("Goal tile already exists");
        return;
    }

    Tile* tile = existing;
    if (existing != nullptr) {
        // The old role goes first and the new one is given at the end, so turning the start tile
        // into a goal leaves no start behind. An existing star survives the change of tile.
        ClearRole(existing);
        fresh->hasStar = existing->p != nullptr && existing->p->hasStar;
        existing->p = fresh.get();
        // Moving the unique_ptr does not move the description, so the pointer just given to the
        // tile stays valid.
        madeDescriptions_.push_back(std::move(fresh));
        existing->UpdateUI();
    } else {
        tile = MakeTile(selectedPosition, fresh.get());
        // No tile points to the new description here, so it can be freed on return.
        if (tile == nullptr) return;
        madeDescriptions_.push_back(std::move(fresh));
    }
    if (tile->p->type == TileDefs::Type::Goal) goalTile = tile;
    if (tile->p->type == TileDefs::Type::Start) startTile = tile;
    SetCaption(addTileText, N_("edit tile"));
}

void BoardEditor::AddStar() {
    if (!CheckAddorLoadLevel()) return;
    HideHint();
    if (Tile* t = GetTile(selectedPosition); t != nullptr && t->p != nullptr) {
        // Removal is tried before the limit is checked, so a board with the full number of stars
        // can still give one up.
        if (t->p->hasStar) {
            t->p->hasStar = false;
            if (engine::GameObject* star = t->star.get()) engine().Destroy(star);
            t->star.reset();
        } else if (t->p->paths.empty()) {
            // A star lies on track; a blank tile has none.
        } else if (GetNumStarAdded() >= kMaxStars) {
            EditorStatus::Error("The maximum number of star is 3");
        } else {
            t->p->hasStar = true;
            MakeStar(*t);
        }
    }
    UpdateAddStarText();
}

// --- moves, hints shown or hidden, shortcuts ---------------------------------------------------------------------

bool BoardEditor::CanMove(Tile& tile, engine::Vec3 direction) {
    // A direction that matches none of the four paths is no move. Any tile on a cell counts as
    // occupying it, whatever its type.
    const auto path = gridvec::PathOf(direction);
    if (!path) return false;
    return MoveRule::CanMove(size, tile.position, *path, [this](GridPos cell) { return GetTile(cell) != nullptr; });
}

void BoardEditor::ChangeTilePosition(Tile* tile, GridPos newPosition) {
    // tile->position must still hold the old cell here. The entry is erased only if it still names
    // this tile: another tile may have been filed under that cell in the meantime, and it would be
    // lost.
    if (auto it = tiles.find(tile->position); it != tiles.end() && it->second.get() == tile) tiles.erase(it);
    tile->position = newPosition;
    tiles[newPosition] = tile;
}

void BoardEditor::OnMoveTileComplete(Tile* tile, GridPos newPosition) {
    if (tile == nullptr) return;
    ChangeTilePosition(tile, newPosition);
    UpdateAddTileText();
    // Moves count only once a hint path has been generated: the designer builds the solved board,
    // generates the path and then scrambles it, and each drag adds one to the target move. The
    // number is read from the controller but written to the input field.
    if (!hintGenerated) return;
    const LevelEditorController* controller = LevelEditorController::instance.get();
    engine::InputField* field = FieldOf(targetMoveInput);
    if (controller != nullptr && field != nullptr) field->SetText(std::to_string(controller->targetMove + 1));
}

void BoardEditor::ShowHint() {
    if (engine::GameObject* region = hintRegion.get()) region->SetActive(true);
    hintShowing = true;
}

// Only hides the region. The overlays remain its children and are still saved and copied.
void BoardEditor::HideHint() {
    if (engine::GameObject* region = hintRegion.get()) region->SetActive(false);
    hintShowing = false;
}

void BoardEditor::Update() {
    // A dialog over the editor takes the keys and the mouse.
    if (const DialogController* dialogs = DialogController::instance.get(); dialogs != nullptr && dialogs->IsDialogShowing())
        return;
    const engine::Input& input = engine().Service<engine::Input>();
    // Keys typed into a field belong to the field, not to the board.
    if (!TypingInField()) {
        // One shortcut per frame at most; when several keys go down together the first in this
        // chain wins.
        if (input.GetKeyDown(engine::KeyCode::Space)) {
            OnTileSelected(kSpaceCell);
        } else if (input.GetKeyDown(engine::KeyCode::D)) {
            OnTileSelected(kEraserCell);
        } else if (input.GetKeyDown(engine::KeyCode::H)) {
            AddHint();
        } else if (input.GetKeyDown(engine::KeyCode::R)) {
            RemoveHint();
        }
    }
    // Opened after a delay, so whether a level is present is checked when the timer fires and not
    // at the press. This button works even while a field has the focus.
    if (input.GetMouseButtonDown(1)) engine::Timer::Schedule(this, kPaletteDelay, [this] { OpenListTileScreen(); });
}

// --- hint path ------------------------------------------------------------------------------------------------

bool BoardEditor::CheckConnected() {
    // Walks the track from start to goal and leaves the tiles it passed in pathTiles, which
    // GenerateHintPath turns into the route. The number of tiles is the limit for the walk.
    const Tile* start = startTile.get();
    const Tile* goal = goalTile.get();
    if (start == nullptr || goal == nullptr) return false;
    return WalkTiles(*start, goal, static_cast<int>(tiles.size()), [this](GridPos cell) { return GetTile(cell); },
                     pathTiles, "BoardEditor");
}

void BoardEditor::GenerateHintPath() {
    if (!CheckAddorLoadLevel()) return;
    pathTiles.clear();
    // The walk comes before the old overlays are removed, so a board that does not connect keeps
    // the hint path it had.
    if (!CheckConnected()) {
        if (!startTile) {
            EditorStatus::Error("Can not generate hint path because there is no start tile");
        } else if (!goalTile) {
            EditorStatus::Error("Can not generate hint path because there is no goal tile");
        } else {
            EditorStatus::Error("Can not generate hint path because tiles are not connected");
        }
        return;
    }
    for (TileHint* overlay : HintOverlaysInOrder()) {
        // The entry is erased only if it names this very overlay. Markers placed by hand go as
        // well: a generated path replaces all hints.
        if (auto it = hints.find(overlay->position); it != hints.end() && it->second.get() == overlay) hints.erase(it);
        engine().Destroy(overlay->gameObject());
    }
    std::vector<GridPos> route;
    route.reserve(pathTiles.size());
    for (const auto& t : pathTiles)
        if (const Tile* tile = t.get()) route.push_back(tile->position);
    MakeHintOverlays(route);
    ShowHint();
    // From here on OnMoveTileComplete counts the designer's drags.
    hintGenerated = true;
    EditorStatus::InfoF("BoardEditor: hint path generated through {} tiles; scramble the board by dragging tiles",
                        route.size());
}

TileHint* BoardEditor::MakeOverlay(GridPos cell, std::vector<engine::Vec3> paths) {
    MonoUtils* utils = MonoUtils::instance.get();
    if (utils == nullptr) return nullptr;
    // Decided before paths is moved away below. No paths means a plain marker from the second
    // template; otherwise the overlay draws the given track pieces. RestoreSnapshot relies on this
    // to bring back both kinds.
    const bool marker = paths.empty();
    const std::string& prefab = marker ? utils->tileHintPrefab2 : utils->tileHintPrefab;
    engine::GameObject* object = engine().Instantiate(prefab, hintRegion.get());
    TileHint* hint = object != nullptr ? object->GetComponent<TileHint>() : nullptr;
    if (hint == nullptr) {
        if (object != nullptr) {
            engine::Log::ErrorF("BoardEditor: template \"{}\" gave no TileHint", prefab);
            engine().Destroy(object);
        }
        return nullptr;
    }
    object->SetLocalScale({1, 1, 1});
    hint->width = tileWidth;
    hint->position = cell;
    object->SetLocalPosition(hint->localPosition());
    if (marker) {
        // See-through, so the designer still sees the tile under the marker.
        if (engine::Image* img = hint->image.get()) img->color.a = std::min(img->color.a, kMarkerAlpha);
    } else {
        hint->paths = std::move(paths);
        hint->UpdateUI();
    }
    hints[cell] = hint;
    return hint;
}

void BoardEditor::AddHint() {
    auto it = hints.find(selectedPosition);
    // A cell that already has an overlay of either kind keeps it. New markers join the end of the
    // region, so marking cells A, B and C in turn saves the hint path A, B, C.
    if (it == hints.end() || !it->second) MakeOverlay(selectedPosition, {});
    ShowHint();
}

void BoardEditor::RemoveHint() {
    auto it = hints.find(selectedPosition);
    if (it == hints.end()) return;
    if (TileHint* overlay = it->second.get()) engine().Destroy(overlay->gameObject());
    // The path closes over the gap: removing B from A, B, C leaves A, C as the saved path.
    hints.erase(it);
}

// --- saving -----------------------------------------------------------------------------------------------------

std::string BoardEditor::PlaceName() const {
    const LevelEditorController* controller = LevelEditorController::instance.get();
    const Level::LevelMode mode = level ? level->mode : Level::LevelMode::Classic;
    return LevelFiles::RelativeFile(mode, controller != nullptr ? controller->worldIndex : 0,
                                    controller != nullptr ? controller->levelIndex : 0)
        .replace_extension()
        .generic_string();
}

// Builds the record from the live tiles, because moves and palette changes are not written to
// level->maps until SaveLevel. The level itself is not changed, so this can also serve the
// comparison and the level code.
Level BoardEditor::BoardRecord() const {
    Level record = level ? *level : Level{};
    record.size = size;
    record.hintPath.clear();
    for (const TileHint* overlay : HintOverlaysInOrder()) record.hintPath.push_back(overlay->position);
    // In star modes the target move is kept as the level had it, since its field is hidden there.
    if (!Modes::CollectsStars(record.mode)) {
        const LevelEditorController* controller = LevelEditorController::instance.get();
        record.targetMove = controller != nullptr ? controller->targetMove : 0;
    }
    record.maps.clear();
    record.maps.reserve(static_cast<size_t>(size * size));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const Tile* t = GetTile({x, y});
            // Every cell gets an entry, empty ones too, because the position in the list is what
            // tells a reader which cell it is.
            record.maps.push_back(t != nullptr && t->p != nullptr ? *t->p : TileP{TileDefs::Type::None, {}, false});
        }
    return record;
}

std::string BoardEditor::BoardText() const { return level ? LevelJson::Format(BoardRecord()) : std::string(); }

// Compares the finished texts and not a changed flag, so an edit that was undone by hand no longer
// counts as a change.
bool BoardEditor::HasUnsavedChanges() const { return (addLevel || loadLevel) && BoardText() != savedText_; }

void BoardEditor::CopyCode() {
    // Encodes the board as it stands now; nothing needs to be saved first. If the clipboard
    // refuses, the code can still be read from the status line.
    if (!CheckAddorLoadLevel()) return;
    std::string code;
    try {
        code = LevelCode::Encode(BoardRecord());
    } catch (const LevelCode::EncodeError& e) {
        EditorStatus::ErrorF("BoardEditor: this board has no level code: {}", e.what());
        return;
    }
    const bool copied = engine().Service<engine::Clipboard>().SetText(code);
    if (copied)
        EditorStatus::InfoF("BoardEditor: level code {} copied to the clipboard", code);
    else
        EditorStatus::InfoF("BoardEditor: level code {}; the clipboard refused it", code);
}

void BoardEditor::SaveLevel() {
    if (!CheckAddorLoadLevel()) return;
    level->size = size;
    Level record = BoardRecord();
    // A hint path needs at least two points, and both refusals come before level's path, maps and
    // target move are touched.
    if (record.hintPath.empty()) {
        EditorStatus::Error("You need to generate hints");
        return;
    }
    if (record.hintPath.size() == 1) {
        EditorStatus::Error("Something wrong with hint path");
        return;
    }
    if (!Modes::CollectsStars(level->mode)) {
        // Only a warning: a target move of 0 does not stop the save.
        if (record.targetMove == 0) EditorStatus::Warning("You need to input the target move");
        level->targetMove = record.targetMove;
    }
    level->hintPath = std::move(record.hintPath);
    // The old list of descriptions goes away here, and tiles on the board may still point into it.
    // The loop below gives them their new ones before BoardText and GetNumStarAdded read them
    // again.
    level->maps = std::move(record.maps);
    // The tiles take the record's new descriptions as their own again; one left outside the board
    // (a press on the board's very edge) keeps a copy of its own.
    for (auto& [cell, handle] : tiles) {
        Tile* t = handle.get();
        if (t == nullptr) continue;
        if (cell.InBoard(size)) {
            t->p = &level->maps[static_cast<size_t>(cell.Index(size))];
        } else if (t->p != nullptr) {
            madeDescriptions_.push_back(std::make_unique<TileP>(*t->p));
            t->p = madeDescriptions_.back().get();
        }
    }

    // A board the game cannot win never replaces a level file: the solver decides before the write.
    const SolutionVerdict verdict = SolutionReport::Judge(*level);
    // By now the level in memory holds the edited board, but savedText_ is untouched, so the board
    // still counts as unsaved after a refusal.
    if (verdict.Unwinnable()) {
        RefuseUnwinnable(verdict);
        return;
    }
    // Nothing was written: the verdict would tell of a save that did not happen.
    engine::TextContent shadowed;
    if (!SaveToAsset(&shadowed)) return;
    // Moves the baseline only after a successful write.
    savedText_ = BoardText();

    // The file is already written at this point, so a wrong number of stars is reported but does
    // not undo the save. The report then stands in place of SAVED.
    const int stars = GetNumStarAdded();
    const std::string_view modeName = Modes::Of(level->mode).name;
    if (!Modes::CollectsStars(level->mode) && stars >= 1) {
        EditorStatus::ErrorF("No need star in {} mode", modeName);
    } else if (Modes::CollectsStars(level->mode) && stars != kMaxStars) {
        EditorStatus::ErrorF("We need {} stars in {} mode", kMaxStars, modeName);
    } else {
        EditorStatus::Info("SAVED");
    }
    EditorStatus::Append(verdict.kind == SolutionVerdict::Kind::Playable ? engine::LogLevel::Info : engine::LogLevel::Warning,
                         verdict.ScreenLine());
    if (!shadowed.empty()) EditorStatus::Append(engine::LogLevel::Warning, shadowed);
}

void BoardEditor::RefuseUnwinnable(const SolutionVerdict& verdict) {
    // Cleared so that a file from an earlier save is not taken for the result of this one.
    lastSavedFile.clear();
    const LevelEditorController* controller = LevelEditorController::instance.get();
    const std::filesystem::path relative = LevelFiles::RelativeFile(
        level->mode, controller != nullptr ? controller->worldIndex : 0, controller != nullptr ? controller->levelIndex : 0);
    std::error_code ec;
    const auto root = folders.SaveRoot();
    // The error code form of exists does not throw: if the file cannot be checked, it counts as
    // absent and the message makes no promise about an old file.
    const bool kept = root && std::filesystem::exists(*root / relative, ec);
    EditorStatus::Error(engine::TextContent::Format(kept ? N_("BoardEditor: {} not written: {}; the old file is kept")
                                                         : N_("BoardEditor: {} not written: {}"),
                                                    {relative.generic_string(), verdict.Arg()}));
    EditorDialogs::ShowNotSaved(verdict.Arg(), kept);
}

bool BoardEditor::SaveToAsset(engine::TextContent* shadowed) {
    LevelEditorController* controller = LevelEditorController::instance.get();
    // Cleared first, so each way out without a write leaves it empty.
    lastSavedFile.clear();
    const int world = controller != nullptr ? controller->worldIndex : 0;
    const int index = controller != nullptr ? controller->levelIndex : 0;
    const std::filesystem::path relative = LevelFiles::RelativeFile(level->mode, world, index);
    bool written = false;
    // The place is checked before a path is used, so an index outside the game's worlds and levels
    // creates no file.
    if (world < 0 || world >= Const::NUMWORLD || index < 0 || index >= Const::NUMLEVEL) {
        EditorStatus::ErrorF("BoardEditor: {} not written: the game has worlds 0 to {} of levels 0 to {}",
                             relative.string(), Const::NUMWORLD - 1, Const::NUMLEVEL - 1);
    } else if (const auto root = folders.SaveRoot(); !root) {
        EditorStatus::ErrorF("BoardEditor: {} not written: no source checkout and no user level folder", relative.string());
    } else {
        const std::filesystem::path file = *root / relative;
        // The same text is checked and then written, so what the reader accepted is exactly what
        // lands in the file.
        const std::string text = LevelJson::Format(*level);
        // The game's own reader has the last word: a record it would refuse never replaces one it reads.
        std::string refused;
        try {
            (void)LevelJson::Parse(text);
        } catch (const std::exception& e) {
            refused = e.what();
        }
        std::string error;
        if (!refused.empty()) {
            EditorStatus::ErrorF("BoardEditor: {} not written: the game would refuse it ({}); the old file is kept",
                                 relative.string(), refused);
        } else if (LevelFiles::WriteAtomically(file, text, &error)) {
            written = true;
            lastSavedFile = file;
            EditorStatus::InfoF("BoardEditor: level written to {}", file.string());
            std::error_code ec;
            // Applies only when the level was saved somewhere other than the user level folder
            // while that folder holds a file for the same place: the game would read that one and
            // not the new one. SaveLevel shows this after its own messages.
            if (shadowed != nullptr && !folders.userLevelDir.empty() && *root != folders.userLevelDir &&
                std::filesystem::exists(folders.userLevelDir / relative, ec))
                *shadowed = engine::TextContent::Format(
                    N_("BoardEditor: the game reads {} first; remove it to play the saved level"),
                    {(folders.userLevelDir / relative).string()});
        } else {
            EditorStatus::ErrorF("BoardEditor: {} not written: {}", file.string(), error);
        }
    }
    // Runs after failures too.
    if (controller != nullptr) controller->UpdateLoadLevelText();
    return written;
}

// --- test play ------------------------------------------------------------------------------------------------

EditorSnapshot BoardEditor::TakeSnapshot() const {
    // Everything is copied by value, so the snapshot stays whole when the tiles, overlays and
    // level it was taken from are gone. The tiles are listed apart from the level because
    // level->maps may lag behind the edits.
    EditorSnapshot snap;
    if (level) snap.level = *level;
    snap.size = size;
    for (const auto& [cell, handle] : tiles)
        if (const Tile* t = handle.get(); t != nullptr && t->p != nullptr) snap.tiles.emplace_back(cell, *t->p);
    for (const TileHint* overlay : HintOverlaysInOrder()) snap.overlays.push_back({overlay->position, overlay->paths});
    snap.selected = selectedPosition;
    snap.addLevel = addLevel;
    snap.loadLevel = loadLevel;
    snap.hintGenerated = hintGenerated;
    snap.hintShowing = hintShowing;
    snap.lastSavedFile = lastSavedFile;
    snap.savedText = savedText_;
    return snap;
}

void BoardEditor::RestoreSnapshot(const EditorSnapshot& snap) {
    ResetVariables();
    // The move leaves level null, so a snapshot without a level restores an editor without one.
    if (level) retired_.push_back(std::move(level));
    if (snap.level) level = std::make_unique<Level>(*snap.level);
    size = snap.size;
    addLevel = snap.addLevel;
    loadLevel = snap.loadLevel;
    hintGenerated = snap.hintGenerated;
    lastSavedFile = snap.lastSavedFile;
    savedText_ = snap.savedText;
    if (!level || !ValidBoardSize(size)) return;

    LoadBaseBoard();
    for (const auto& [cell, description] : snap.tiles) {
        // Restored tiles get descriptions of their own and do not point into level->maps, which
        // may differ from the board as it was edited.
        madeDescriptions_.push_back(std::make_unique<TileP>(description));
        Tile* tile = MakeTile(cell, madeDescriptions_.back().get());
        if (tile == nullptr) continue;
        if (description.type == TileDefs::Type::Start) startTile = tile;
        if (description.type == TileDefs::Type::Goal) goalTile = tile;
        // The flag came with the description; this only adds the picture.
        if (description.hasStar) MakeStar(*tile);
    }
    // Made in the order of the snapshot, which keeps the order of the hint path.
    for (const EditorSnapshot::Overlay& overlay : snap.overlays) MakeOverlay(overlay.position, overlay.paths);
    // Has to follow LoadBaseBoard, which selects cell 0,0. The captions are updated last because
    // they depend on the selected cell.
    selectedPosition = snap.selected;
    if (engine::GameObject* marker = selectedTile.get()) marker->SetLocalPosition(GetLocalPosition(selectedPosition));
    if (snap.hintShowing) {
        ShowHint();
    } else {
        HideHint();
    }
    UpdateAddTileText();
    UpdateAddStarText();
}
