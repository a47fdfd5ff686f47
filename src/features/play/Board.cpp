// Board construction, moves with undo and redo, the path check, the ball run and the stars.
#include "features/play/Board.h"

#include "features/play/MonoUtils.h"
#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/routine/Timer.h"
#include "engine/tween/Tweening.h"
#include "engine/ui/Image.h"
#include "rules/Modes.h"
#include "rules/MoveRule.h"
#include "rules/PathWalk.h"
#include "rules/StarRules.h"
#include "features/play/BoardSounds.h"
#include "features/play/GameFlow.h"
#include "features/play/GridVec.h"
#include "ui/widgets/PlaybackImageSequence.h"
#include "features/play/StarFlight.h"
#include "features/play/Tile.h"
#include "features/play/TileWalk.h"
#include "features/play/TileHint.h"


#include <algorithm>
#include <string>

namespace {
// Picture sizes relative to a cell: the ball about half a cell wide, a star a little less.
constexpr float kBallCellShare = 0.5f;
constexpr float kStarCellShare = 0.45f;
// A star on a bend sits this share of a cell towards the inside corner, on each axis.
constexpr float kBendStarPull = 0.13f;
// The ball's bend curve: inner control point towards the corner, and the two side points.
constexpr float kBendCornerPull = 0.14f;
constexpr float kBendSidePoint = 1.0f / 3.0f;

// `none` is the value that stands for "no number yet" and shows as a dash: 0 for the target, -1
// for the best count.
std::string CountText(int value, int none) { return value == none ? std::string("-") : std::to_string(value); }

// Without a GameFlow the board falls back to the shipped record, so callers get a usable reference
// and need no null check.
PlayRecord& RecordInForce() {
    GameFlow* flow = GameFlow::instance();
    return flow != nullptr ? flow->record() : PlayRecord::Shipped();
}
}  // namespace

void Board::Awake() { instance = this; }

// Yields 0 without a rectangle or a positive size, which also avoids a division by zero. A board
// 1000 units wide with size 4 has cells of 250.
float Board::cellWidth() const {
    const engine::RectTransform* r = rt.get();
    return r != nullptr && size > 0 ? r->rect().width / static_cast<float>(size) : 0.f;
}

// Each change of the count, by a move, undo, redo or the reset in Start, goes through here, so the
// text and the rating stars cannot drift from it. An undo can therefore light a star again.
void Board::currentMove(int value) {
    currentMove_ = value;
    if (auto* t = currentMoveText.get()) t->SetText(std::to_string(value));
    ShowRatingStars();
}

void Board::ShowRatingStars() {
    // Without a target every count earns the one star: there is no rating to follow.
    if (!level || !Modes::RatesMoves(level->mode) || level->targetMove <= 0) return;
    // More moves earn fewer stars, and the lit slots are always the first ones: a result of 2
    // lights slots 0 and 1 and switches off the rest.
    const int stars = StarRules::ClassicStars(level->targetMove, currentMove_);
    for (std::size_t i = 0; i < headerStarTransforms.size(); ++i)
        if (auto* s = headerStarTransforms[i].get()) s->SetActive(static_cast<int>(i) < stars);
}

// With no board in the scene the answer is true, as if there were moves to lose.
bool Board::HasMovesToLose() {
    const Board* board = instance.get();
    return board == nullptr || board->currentMove() > 0;
}

engine::TextContent Board::StarMovesLine(const Level& level, bool twoLines) {
    if (!Modes::RatesMoves(level.mode)) return {};
    // A negative limit means that this star count has no usable bound; the line is then left empty
    // instead of showing a negative number.
    const int three = StarRules::ClassicMostMoves(level.targetMove, 3), two = StarRules::ClassicMostMoves(level.targetMove, 2);
    if (three < 0 || two < 0) return {};
    if (twoLines) return engine::TextContent::Format("三星 ≤ {0} 步\n两星 ≤ {1} 步", {three, two});
    return engine::TextContent::Format("三星 ≤ {0} 步 · 两星 ≤ {1} 步", {three, two});
}

void Board::targetMove(int value) {
    targetMove_ = value;
    if (auto* t = targetMoveText.get()) t->SetText(CountText(value, 0));
}

void Board::bestMove(int value) {
    bestMove_ = value;
    if (auto* t = bestMoveText.get()) t->SetText(CountText(value, -1));
}

engine::Vec3 Board::GetPathVector(TileDefs::Path path) { return gridvec::PathVector(path); }

// Returns null both for an empty cell and for an entry whose tile object no longer exists.
Tile* Board::GetTile(GridPos position) const {
    auto it = tiles.find(position);
    return it == tiles.end() ? nullptr : it->second.get();
}

// --- construction ------------------------------------------------------------------------------------

void Board::LoadLevel(Level record) {
    // The catalogue supplies the prefabs and background pictures. Without it the method stops
    // before it touches any state, so `level` stays unset.
    MonoUtils* utils = MonoUtils::instance.get();
    if (utils == nullptr) {
        engine::Log::Error("Board.LoadLevel: no MonoUtils catalogue in the scene; the board stays empty");
        return;
    }
    if (!rt) rt = GetComponent<engine::RectTransform>();
    // The board owns the record from here on. Tiles keep pointers into its `maps`, so neither the
    // record nor that vector may be replaced or resized while tiles live.
    level = std::make_unique<Level>(std::move(record));
    size = level->size;
    const float w = cellWidth();
    if (w <= 0) engine::Log::Error("Board.LoadLevel: the board has no rectangle (rt) or no size; tiles have no width");
    // Needs `size`, which is set just above, because it lays one slot under each cell.
    BuildBackground(w);

    engine::Engine& eng = engine();
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Cells are stored row by row: with size 4, x = 1 and y = 2 give index 9. Indices past
            // the end of a short `maps` are skipped and stay empty.
            const auto i = static_cast<size_t>(y * size + x);
            if (i >= level->maps.size()) continue;
            TileP& desc = level->maps[i];
            if (desc.type == TileDefs::Type::None) continue;

            engine::GameObject* object = eng.Instantiate(utils->tilePrefab, gameObject());
            Tile* tile = object != nullptr ? object->GetComponent<Tile>() : nullptr;
            if (tile == nullptr) {
                engine::Log::ErrorF("Board.LoadLevel: template \"{}\" gave no Tile; cell {},{} left empty",
                                    utils->tilePrefab, x, y);
                if (object != nullptr) eng.Destroy(object);
                continue;
            }
            object->SetLocalScale({1, 1, 1});
            // Points into the level's own entry, not at a copy, so clearing hasStar below is also
            // what the ball run later sees.
            tile->p = &desc;
            tile->position = {x, y};
            tile->width = w;
            // This is how a finished slide reaches the board: the tile reports the cell it landed
            // in, and OnMoveTileComplete records the move.
            tile->onTileMoveComplete.Add(this, [this](Tile* t, GridPos to) { OnMoveTileComplete(t, to); });
            object->SetLocalPosition(tile->localPosition());
            tiles[tile->position] = tile;
            if (desc.type == TileDefs::Type::Start) startTile = tile;
            if (desc.type == TileDefs::Type::Goal) goalTile = tile;

            // Once the limit is reached, further star flags are cleared in the record too.
            // Otherwise MoveBall would schedule a collection, with its sound, for a star that was
            // never created.
            if (numStarLoaded == StarRules::STAR_LEVEL_STARS) {
                desc.hasStar = false;
            } else if (desc.hasStar) {
                engine::GameObject* star = eng.Instantiate(utils->starPrefab, object);
                if (star != nullptr) {
                    star->SetLocalScale({1, 1, 1});
                    star->SetLocalPosition({});
                    FitPicture(star, w * kStarCellShare);
                    tile->star = star;
                    SetStarPosition(tile, star);
                }
                // Counts the star even when its prefab gave no object, so the limit follows the
                // level data and not the objects created.
                ++numStarLoaded;
            }
        }
    }

    // Tiles were added after the scene's own children; overlays and the ball belong on top of them.
    for (engine::GameObject* region : {hintRegion.get(), ballRegion.get()})
        if (region != nullptr && region->parent() == gameObject()) region->SetAsLastSibling();

    // Hint overlays in route order: each point's directions towards its route neighbours.
    const auto& hp = level->hintPath;
    const size_t n = hp.size();
    TileHint::BuildRoute(eng, utils->tileHintPrefab, hintRegion.get(), hp, w, "Board.LoadLevel");
    if (n == 1) engine::Log::Warning("Board.LoadLevel: a hint path of one point cannot be drawn; no hint overlay");
    // The overlays start hidden, and hintShowing starts in step with them.
    HideHint();

    if (Tile* start = startTile.get()) {
        ball = eng.Instantiate(utils->ballPrefab, ballRegion.get());
        if (engine::GameObject* b = ball.get()) {
            b->SetLocalScale({1, 1, 1});
            // The ball takes a tile's local position although its parent is ballRegion, so that
            // region must share the board's origin and scale. MoveBall relies on the same thing.
            b->SetLocalPosition(start->localPosition());
            FitPicture(b, w * kBallCellShare);
        }
    } else {
        engine::Log::Warning("Board.LoadLevel: the level has no start tile; no ball");
    }
}

void Board::SetStarPosition(Tile* tile, engine::GameObject* star) const {
    const auto& paths = tile->p->paths;
    if (paths.size() < 2) {
        star->SetLocalPosition({});
        return;
    }
    // Opposite directions cancel to zero, so a star on a straight tile stays in the centre. On a
    // bend the sum points to the inside corner: (1, 0) + (0, 1) at width 200 shifts the star by 26
    // on both axes.
    const engine::Vec3 sum = GetPathVector(paths[0]) + GetPathVector(paths[1]);
    star->SetLocalPosition(sum == engine::Vec3{} ? engine::Vec3{} : sum * (kBendStarPull * tile->width));
}

// Sizes the picture of a ball or star object (its own image, else its first child's) to `side`
// units, by scaling the picture and not the object, whose scale the board's motions leave at 1.
void Board::FitPicture(engine::GameObject* object, float side) const {
    engine::GameObject* holder = object;
    if (object->GetComponent<engine::Image>() == nullptr && object->ChildCount() > 0) holder = object->Child(0);
    auto* picRt = holder->GetComponent<engine::RectTransform>();
    if (picRt == nullptr || side <= 0) return;
    // A picture on the object itself is resized through its rectangle, which leaves the object's
    // scale alone.
    if (holder == object) {
        picRt->SetSizeDelta({side, side});
        return;
    }
    const engine::Vec2 native = picRt->sizeDelta();
    // Scaling by the larger side keeps the proportions and fits the picture inside the square: 100
    // by 80 with side 50 becomes 50 by 40.
    const float largest = std::max(native.x, native.y);
    if (largest > 0) holder->SetLocalScale({side / largest, side / largest, 1});
}

// The tray behind the board and a slot under every cell, drawn before (under) the tiles.
void Board::BuildBackground(float w) {
    MonoUtils* utils = MonoUtils::instance.get();
    engine::Engine& eng = engine();
    const float side = w * static_cast<float>(size);
    auto place = [&](const char* name, engine::Vec2 lowerLeft, engine::Vec2 extent, engine::SpriteRef sprite,
                     engine::Color fallback) {
        engine::GameObject* o = eng.CreateObject(name, gameObject());
        auto* r = o->AddComponent<engine::RectTransform>();
        r->Set({0, 0}, {0, 0}, {0, 0}, lowerLeft, extent);
        auto* img = o->AddComponent<engine::Image>();
        // The background takes no touches, so it cannot catch drags meant for the tiles.
        img->raycastTarget = false;
        // White shows the sprite in its own colours; the fallback colour tints the plain
        // rectangle. The test must come before the next line, which moves the sprite away.
        img->color = sprite ? engine::Color::White() : fallback;
        img->SetSprite(std::move(sprite));
        o->SetLocalPosition({lowerLeft.x, lowerLeft.y, 0});
        return o;
    };
    // Collects the objects in drawing order, frame first. The loop at the end walks it backwards
    // and puts each object at the front of the siblings, so the frame ends up lowest with the
    // slots above it.
    std::vector<engine::GameObject*> made;
    const engine::Rect inner = utils->boardFrameInner;
    const engine::Vec2 pic = utils->boardFramePixels;
    if (inner.width > 0 && inner.height > 0 && pic.x > 0 && pic.y > 0) {
        // Scales the frame picture so that its inner opening covers the cells exactly. With side
        // 900, an opening 600 wide at x = 50 in a picture 700 wide gives sx = 1.5: the frame
        // starts at -75 and is 1050 wide.
        const float sx = side / inner.width, sy = side / inner.height;
        made.push_back(place("BoardFrame", {-inner.x * sx, -inner.y * sy}, {pic.x * sx, pic.y * sy},
                             utils->boardFrameSprite, engine::Color::Hex(0x8d5a35)));
    } else {
        // Without usable frame measures, a plain rectangle reaches a fifth of a cell past the
        // board on each side.
        const float margin = w * 0.2f;
        made.push_back(place("BoardFrame", {-margin, -margin}, {side + 2 * margin, side + 2 * margin}, nullptr,
                             engine::Color::Hex(0x8d5a35)));
    }
    // Each slot is inset by 1.25 on every side, which leaves a gap of 2.5 between neighbours: at w
    // = 200 a slot is 197.5 wide.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            made.push_back(place("Cell", {static_cast<float>(x) * w + 1.25f, static_cast<float>(y) * w + 1.25f},
                                 {w - 2.5f, w - 2.5f}, utils->cellSprite, engine::Color::Hex(0x5c3a21, 0.55f)));
    // Under whatever the scene already put on the board.
    for (auto it = made.rbegin(); it != made.rend(); ++it) (*it)->SetAsFirstSibling();
}

// Fills the header from the record and the loaded level. The target and the star line need
// LoadLevel to have run before; without a level they show a dash and nothing.
void Board::Start() {
    currentMove(0);
    const PlayRecord& record = RecordInForce();
    bestMove(record.bestMove());
    targetMove(level ? level->targetMove : 0);
    if (auto* t = worldNameText.get()) t->SetContent(record.worldCaption());
    if (auto* t = levelNameText.get()) t->SetContent(record.levelCaption());
    if (auto* b = undoButton.get()) b->onClick.Add(this, [this] { UndoMove(); });
    if (auto* b = redoButton.get()) b->onClick.Add(this, [this] { RedoMove(); });
    // Clears whatever the scene had lit, including the stars set by currentMove(0) above; the
    // ShowRatingStars call after it lights the rated ones again.
    for (auto& slot : headerStarTransforms)
        if (auto* s = slot.get()) s->SetActive(false);
    ShowRatingStars();
    if (auto* t = starMovesText.get()) t->SetContent(level ? StarMovesLine(*level, true) : engine::TextContent());
    UpdateUndoRedoButton();
}

// moveCursor is the index of the last move in force, -1 when there is none. With three recorded
// moves and the cursor at 1, both buttons work: undo takes back move 1 and redo repeats move 2.
// Completion disables both.
void Board::UpdateUndoRedoButton() {
    const GameFlow* flow = GameFlow::instance();
    const bool playing = flow == nullptr || !flow->isComplete;
    if (auto* b = undoButton.get()) b->SetInteractable(playing && moveCursor >= 0);
    if (auto* b = redoButton.get()) b->SetInteractable(playing && moveCursor < static_cast<int>(moves.size()) - 1);
}

// --- moves -------------------------------------------------------------------------------------------

bool Board::CanMove(Tile* tile, engine::Vec3 direction) const {
    if (tile == nullptr) return false;
    // A direction that matches none of the paths gives no value and counts as no move.
    const auto path = gridvec::PathOf(direction);
    if (!path) return false;
    // A cell reserved for a slide still under way counts as occupied, so two tiles moved at once
    // cannot head for the same cell.
    return MoveRule::CanMove(size, tile->position, *path,
                             [this](GridPos cell) { return GetTile(cell) != nullptr || IsReserved(cell); });
}

// Changes only the board's bookkeeping, not the picture. The old entry is erased only if it still
// names this tile, so another tile that has since taken the cell keeps its place in the map.
void Board::ChangeTilePosition(Tile* tile, GridPos newPosition) {
    if (auto it = tiles.find(tile->position); it != tiles.end() && it->second.get() == tile) tiles.erase(it);
    tile->position = newPosition;
    tiles[newPosition] = tile;
}

void Board::OnMoveTileComplete(Tile* tile, GridPos newPosition) {
    // Released before the null check: a reservation left behind would block undo and redo, which
    // refuse to run while any cell is reserved.
    reservedCells_.erase(newPosition);
    if (tile == nullptr) return;
    // A new move discards the moves that could still be redone. With five entries and the cursor
    // at 2, entries 3 and 4 go and the new move becomes entry 3.
    moves.erase(moves.begin() + (moveCursor + 1), moves.end());
    // Must come before ChangeTilePosition, which overwrites tile->position, the cell that an undo
    // has to return to.
    moves.push_back(AMove{tile, tile->position, newPosition});
    moveCursor = static_cast<int>(moves.size()) - 1;
    UpdateUndoRedoButton();
    ChangeTilePosition(tile, newPosition);
    currentMove(currentMove() + 1);

    // A slide that lands after the path has closed (two fingers at once) is recorded, but the ball
    // runs only once per board.
    if (ballRunStarted_) return;
    // Drops the tiles of an earlier check, so that the list describes only the present layout.
    pathTiles.clear();
    if (!CheckComplete()) return;

    // The outcome is settled here, not when the ball arrives: a player who leaves while it rolls (back,
    // quit, skip) keeps the stars, and the completion, the best move and the stars reach the disk in
    // one save.
    engine::PlayerPrefs::SavePoint save;
    // -1 means that no best count exists yet, so a first completion always sets one; later only a
    // smaller count replaces it.
    if (currentMove() < bestMove() || bestMove() == -1) {
        bestMove(currentMove());
        RecordInForce().KeepBestMove(currentMove());
    }
    // Depends on the final move count and on levelEnd_, which the successful CheckComplete above
    // has just handed over.
    SettleStars();
    // From now on later slides skip the check, and FinishBallRun, which does nothing before this
    // flag is set, may cut the run short.
    ballRunStarted_ = true;
    MoveBall();
    if (GameFlow* flow = GameFlow::instance()) flow->OnComplete();
}

void Board::SettleStars() {
    // Without a level record the stars are judged by the classic mode.
    earnedStars_ = EndRule::StarsEarned(level ? level->mode : Level::LevelMode::Classic, targetMove(), currentMove(),
                                        levelEnd_);
    PlayRecord& record = RecordInForce();
    // Read before KeepStars, which may change the stored value; afterwards the earlier result
    // could no longer be told apart from the new one.
    previousStars_ = record.stars();
    record.KeepStars(earnedStars_);
}

void Board::SlideTile(Tile* tile, GridPos cell) {
    // Ends a slide still running from a quick earlier undo or redo; two motions would otherwise
    // pull the tile to different cells.
    engine::tween::CancelAll(tile->gameObject());
    engine::tween::MoveLocal(tile->gameObject(), tile->GetLocalPosition(cell), kUndoSlideSeconds);
}

void Board::UndoMove() {
    if (GameFlow* flow = GameFlow::instance(); flow != nullptr && flow->isComplete) return;
    // While a committed slide is landing its move is not recorded yet, and an undo could put a tile
    // into the very cell the slide is entering.
    if (!reservedCells_.empty()) return;
    // The lower bound is the case of no move left to undo.
    if (moveCursor < 0 || moveCursor >= static_cast<int>(moves.size())) return;
    const AMove m = moves[static_cast<size_t>(moveCursor)];
    Tile* tile = m.tile.get();
    if (tile == nullptr) return;
    SlideTile(tile, m.fromPosition);
    // The board changes at once while the picture is still sliding, so a second undo pressed
    // straight away already works with the right cells.
    ChangeTilePosition(tile, m.fromPosition);
    currentMove(currentMove() - 1);
    // The entry stays in `moves` behind the cursor, where RedoMove finds it until a new move cuts
    // it off.
    --moveCursor;
    UpdateUndoRedoButton();
    BoardSounds::Play(BoardSound::Slide, 1.0f);
}

void Board::RedoMove() {
    if (GameFlow* flow = GameFlow::instance(); flow != nullptr && flow->isComplete) return;
    if (!reservedCells_.empty()) return;
    if (moveCursor >= static_cast<int>(moves.size()) - 1) return;
    // The move to repeat is the one after the cursor. With three entries and the cursor at 0, this
    // applies entry 1, and entry 2 is still left for the next redo.
    ++moveCursor;
    const AMove m = moves[static_cast<size_t>(moveCursor)];
    Tile* tile = m.tile.get();
    if (tile == nullptr) return;
    SlideTile(tile, m.toPosition);
    ChangeTilePosition(tile, m.toPosition);
    currentMove(currentMove() + 1);
    UpdateUndoRedoButton();
    BoardSounds::Play(BoardSound::Slide, 1.0f);
}

void Board::HideHint() {
    if (engine::GameObject* region = hintRegion.get())
        for (const auto& child : region->children()) child->SetActive(false);
    hintShowing = false;
}

// --- path check and ball run ---------------------------------------------------------------------------

bool Board::CheckComplete() {
    Tile* start = startTile.get();
    if (start == nullptr) return false;
    // The walk hands over the tiles in route order through pathTiles, which the ball follows, and
    // the way it ended through levelEnd_, which SettleStars needs for the stars.
    return WalkTiles(*start, goalTile.get(), static_cast<int>(tiles.size()),
                     [this](GridPos cell) { return GetTile(cell); }, pathTiles, "Board.CheckComplete", &levelEnd_);
}

// Takes the ball across one tile per call; the end of each motion calls it again. With five tiles,
// calls one to five start motions and the sixth finds the index equal to the count and arrives.
void Board::MoveBall() {
    if (arrived_) return;
    const int count = static_cast<int>(pathTiles.size());
    if (moveBallIndex == count) {
        Arrive();
        return;
    }
    if (moveBallIndex > count) return;
    Tile* tile = pathTiles[static_cast<size_t>(moveBallIndex)].get();
    engine::GameObject* b = ball.get();
    if (tile == nullptr || b == nullptr) return;
    const engine::Vec3 c = tile->localPosition();
    const float w = tile->width;
    const auto& paths = tile->p->paths;

    // The star takes off a moment after the ball starts on its tile. The timer holds a handle, and
    // CollectStar accepts null, so a star that has vanished by then does no harm.
    if (tile->p->hasStar) {
        engine::Handle<engine::GameObject> star = tile->star;
        engine::Timer::Schedule(this, kStarCollectDelay, [this, star] {
            CollectStar(star.get());
            BoardSounds::Play(BoardSound::GetStar, 1.0f);
        });
    }

    bool bend = false;
    engine::Vec3 target = c;
    std::vector<engine::Vec3> curve;
    // The start tile has a single opening: the ball rolls from the centre to that edge, half a
    // cell away, and outPath remembers the side it leaves by.
    if (paths.size() == 1 && tile == startTile.get()) {
        outPath = paths[0];
        target = c + GetPathVector(outPath) * (w * 0.5f);
    } else if (paths.size() < 2) {
        target = c;
    } else {
        const TileDefs::Path a = paths[0], bPath = paths[1];
        // The ball enters by the side opposite to the one it left the last tile by: after leaving
        // to the right, the entry is the left side, and the two directions sum to zero. The tile's
        // two paths may thus be stored in either order.
        const bool aIsEntry = GetPathVector(a) + GetPathVector(outPath) == engine::Vec3{};
        const TileDefs::Path entry = aIsEntry ? a : bPath;
        const TileDefs::Path exit = aIsEntry ? bPath : a;
        outPath = exit;
        const engine::Vec3 in = GetPathVector(entry), out = GetPathVector(exit);
        // Opposite sides make a straight tile, so the ball goes directly to the middle of the exit
        // edge.
        if (in + out == engine::Vec3{}) {
            target = c + out * (w * 0.5f);
        } else {
            bend = true;
            engine::GameObject* frame = gameObject();
            // The points are world positions because the first is the ball's own. For w = 300, in
            // = (-1, 0) and out = (0, 1), the offsets from the centre are (-100, 0), (-42, 42),
            // (0, 100) and (0, 150), which rounds the corner on its inside.
            curve = {b->position(), frame->TransformPoint(c + in * (w * kBendSidePoint)),
                     frame->TransformPoint(c + (in + out) * (w * kBendCornerPull)),
                     frame->TransformPoint(c + out * (w * kBendSidePoint)), frame->TransformPoint(c + out * (w * 0.5f))};
        }
    }

    // Both motions are given a speed instead of a duration and a linear ease, so the ball does not
    // slow down at each tile edge. The curve is in world units and the straight run in local ones,
    // hence two speeds.
    if (bend) {
        engine::tween::MovePath(b, std::move(curve), 0)
            .SetSpeed(kBallWorldSpeed)
            .SetEase(engine::ease::Linear)
            .OnComplete(this, [this] { MoveBall(); });
    } else {
        engine::tween::MoveLocal(b, target, 0)
            .SetSpeed(kBallLocalSpeed)
            .SetEase(engine::ease::Linear)
            .OnComplete(this, [this] { MoveBall(); });
    }
    // Already points past the tile being crossed, so FinishBallRun does not collect that tile's
    // star a second time.
    ++moveBallIndex;
}

void Board::Arrive() {
    // Set first, so that neither a further MoveBall nor a FinishBallRun can report the arrival
    // twice.
    arrived_ = true;
    if (GameFlow* flow = GameFlow::instance()) flow->OnBallToGoal();
    BoardSounds::Play(BoardSound::BallEnd, 1.0f);
}

// Cuts the run short and leaves the state that a full run would reach: stars sent off, ball on the
// goal, arrival reported. Does nothing before the run starts or after it ends.
void Board::FinishBallRun() {
    if (!ballRunStarted_ || arrived_) return;
    const int count = static_cast<int>(pathTiles.size());
    // The stars ahead of the ball take off now; those behind it are already on their way.
    bool collected = false;
    for (int i = std::max(moveBallIndex, 0); i < count; ++i) {
        Tile* tile = pathTiles[static_cast<size_t>(i)].get();
        if (tile == nullptr || !tile->p->hasStar || !tile->star) continue;
        CollectStar(tile->star.get());
        collected = true;
    }
    // One sound for the whole group, however many stars take off together.
    if (collected) BoardSounds::Play(BoardSound::GetStar, 1.0f);
    if (engine::GameObject* b = ball.get()) {
        // Without this the running motion would carry the ball away from the goal again.
        engine::tween::CancelAll(b);
        if (const Tile* goal = goalTile.get()) b->SetLocalPosition(goal->localPosition());
    }
    moveBallIndex = count;
    Arrive();
}

void Board::CollectStar(engine::GameObject* star) {
    if (star == nullptr) return;
    // Stars fill the header in order of collection: the first flies to slot 0, the second to slot
    // 1.
    const auto slotIndex = static_cast<size_t>(starCollected);
    engine::GameObject* slot = slotIndex < headerStarTransforms.size() ? headerStarTransforms[slotIndex].get() : nullptr;
    ++starCollected;
    // With no slot to fly to, the star is removed on the spot, but it has already been counted.
    if (slot == nullptr) {
        engine::Log::WarningF("Board.CollectStar: no header slot {} for a collected star", slotIndex);
        engine().Destroy(star);
        return;
    }
    const engine::Vec3 begin = star->position();
    const engine::Vec3 end = slot->position();
    const engine::Vec3 mid = StarFlight::GetMiddlePoint(begin, end, -0.5f);
    star->SetParent(starFlyingRegion.get(), true);
    // Each flight takes the same time, so stars land in the order they took off, and the front of
    // this queue is the one that has just arrived.
    flyingStars.push_back(star);
    if (auto* anim = star->GetComponentInChildren<PlaybackImageSequence>(true)) anim->fps = kStarFlightFps;
    engine::tween::MovePath(star, {begin, mid, end}, kStarFlightSeconds)
        .OnComplete(this, [this] { OnStarMoveComplete(); });
}

void Board::OnStarMoveComplete() {
    for (auto& slot : headerStarTransforms) {
        engine::GameObject* s = slot.get();
        // Skips slots already lit, so each landing lights the next free one from the left of the
        // list.
        if (s == nullptr || s->activeSelf()) continue;
        s->SetActive(true);
        // Starts from nothing so that the star pops up to full size in its slot, in place of the
        // flying one removed below.
        s->SetLocalScale({0, 0, 0});
        engine::tween::ScaleTo(s, {1, 1, 1}, kHeaderStarPopSeconds);
        break;
    }
    if (!flyingStars.empty()) {
        // The star may already be gone with its scene object; its entry leaves the queue either
        // way, so the next landing meets its own star.
        if (engine::GameObject* oldest = flyingStars.front().get()) engine().Destroy(oldest);
        flyingStars.pop_front();
    }
}
