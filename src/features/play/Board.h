// The game board: builds a level's tiles, records moves with undo and redo, checks the track and runs
// the ball along it, collecting stars into the header.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "rules/EndRule.h"
#include "rules/GridPos.h"
#include "rules/Level.h"
#include "rules/TileDefs.h"
#include "features/play/AMove.h"

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <vector>

class Tile;

// A game scene puts the board on an object whose RectTransform has its pivot at the lower-left corner
// (the board's local origin is the corner of cell (0, 0)), sets the fields under "set in the scene",
// installs the catalogue (Catalogue::Install) and has the game scene controller call LoadLevel in its
// start step, which runs before the board's own. hintRegion and ballRegion share the board's local
// frame; as children of the board they are kept above the tiles. The board binds its undo and redo
// buttons itself and hides the header stars when it starts.
class Board : public engine::Component {
public:
    // Seconds and speeds of the board's motions.
    static constexpr double kUndoSlideSeconds = 0.08;
    static constexpr float kBallLocalSpeed = 500;  // board-local units per second, straight pieces
    static constexpr float kBallWorldSpeed = 5;    // world units per second, along bends
    static constexpr double kStarCollectDelay = 0.1;
    static constexpr double kStarFlightSeconds = 0.7;
    static constexpr double kHeaderStarPopSeconds = 0.2;
    static constexpr float kStarFlightFps = 50;

    // --- set in the scene --------------------------------------------------------------------------
    std::map<GridPos, engine::Handle<Tile>> tiles;
    int size = 4;
    engine::Handle<engine::RectTransform> rt;
    engine::Handle<engine::Text> currentMoveText, targetMoveText, bestMoveText;
    engine::Handle<engine::Text> worldNameText, levelNameText;
    engine::Handle<engine::GameObject> hintRegion;
    engine::Handle<engine::GameObject> starFlyingRegion;
    engine::Handle<engine::GameObject> ballRegion;
    std::vector<engine::Handle<engine::GameObject>> headerStarTransforms;
    // Classic: the most moves each star allows; empty for Star levels and levels without a target.
    engine::Handle<engine::Text> starMovesText;
    engine::Handle<engine::Button> undoButton, redoButton;

    static inline engine::Handle<Board> instance;

    // --- play state ----------------------------------------------------------------------------------
    std::vector<AMove> moves;
    engine::Handle<Tile> startTile, goalTile;
    engine::Handle<engine::GameObject> ball;
    std::vector<engine::Handle<Tile>> pathTiles;
    int moveBallIndex = 0;
    int starCollected = 0;
    int numStarLoaded = 0;
    int moveCursor = -1;
    // The record being played. The board owns it: its tiles point at its cell descriptions.
    std::unique_ptr<Level> level;
    std::deque<engine::Handle<engine::GameObject>> flyingStars;
    TileDefs::Path outPath = TileDefs::Path::Up;
    bool hintBeginShowing = false;
    bool hintShowing = false;
    bool usedHint = false;

    int currentMove() const { return currentMove_; }
    void currentMove(int value);
    int targetMove() const { return targetMove_; }
    // The ball's run. Its outcome is settled (and stored) the moment the track closes: the stars it
    // earns and what the level held before, for the game's achievements (which must not count a replay
    // that earned nothing new as new stars). The ball only shows it.
    bool ballArrived() const { return arrived_; }
    int earnedStars() const { return earnedStars_; }
    int previousStars() const { return previousStars_; }
    // The end rule's answer after the last forward move: whether it ended the level, and with what.
    const LevelEnd& levelEnd() const { return levelEnd_; }
    void targetMove(int value);
    int bestMove() const { return bestMove_; }
    void bestMove(int value);

    // Builds the board from a record; once per board, before the board's start step.
    void LoadLevel(Level record);

    bool CanMove(Tile* tile, engine::Vec3 direction) const;
    void OnMoveTileComplete(Tile* tile, GridPos newPosition);
    // Bound to the undo and redo buttons. Ignored once play has ended, and during the 0.03 s in which
    // a committed slide lands (its move is not recorded yet).
    void UndoMove();
    void RedoMove();
    // Hides every hint overlay; a reveal under way goes on.
    void HideHint();

    // A committing slide claims its target cell until it lands, so a second tile cannot start into it.
    void ReserveCell(GridPos cell) { reservedCells_.insert(cell); }
    bool IsReserved(GridPos cell) const { return reservedCells_.count(cell) != 0; }
    // The ball run has begun; it runs once per board.
    bool ballRunStarted() const { return ballRunStarted_; }
    // Brings a rolling ball to the goal at once, as if it had arrived (the stars still on the track
    // fly to the header); nothing happens before the run or after the arrival.
    void FinishBallRun();
    float cellWidth() const;
    // Undo and redo are enabled while there is a move to take back or replay and play has not ended.
    void UpdateUndoRedoButton();
    // "三星 ≤ 7 步 · 两星 ≤ 9 步" for a Classic level with a target, or on two lines; empty otherwise.
    static engine::TextContent StarMovesLine(const Level& level, bool twoLines);
    // Whether a restart would throw away anything: moves made on the board in play (none at 0 moves).
    static bool HasMovesToLose();

protected:
    void Awake() override;
    void Start() override;

private:
    Tile* GetTile(GridPos position) const;
    void SetStarPosition(Tile* tile, engine::GameObject* star) const;
    static engine::Vec3 GetPathVector(TileDefs::Path path);
    void ChangeTilePosition(Tile* tile, GridPos newPosition);
    bool CheckComplete();
    void SettleStars();
    void MoveBall();
    void Arrive();
    void CollectStar(engine::GameObject* star);
    void OnStarMoveComplete();
    void BuildBackground(float cellWidth);
    void FitPicture(engine::GameObject* object, float side) const;
    // Classic: the header stars show the rating the moves so far would earn.
    void ShowRatingStars();
    void SlideTile(Tile* tile, GridPos cell);

    int currentMove_ = 0;
    int targetMove_ = 0;
    int bestMove_ = 0;
    std::set<GridPos> reservedCells_;
    bool ballRunStarted_ = false;
    bool arrived_ = false;
    int earnedStars_ = 0;
    int previousStars_ = 0;
    LevelEnd levelEnd_;
};
