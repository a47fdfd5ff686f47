// A game scene in miniature for the board tests: canvas, catalogue, board with its counters, buttons,
// regions and header stars, a recording game scene controller and pointer helpers in canvas units.
#pragma once

#include "features/play/Catalogue.h"
#include "features/play/MonoUtils.h"
#include "engine/assets/Resources.h"
#include "engine/platform/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/time/Clock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/playerdata/Prefs.h"
#include "support/BoardText.h"
#include "features/play/Board.h"
#include "features/play/BoardSounds.h"
#include "features/play/GameFlow.h"
#include "features/play/Tile.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace boardtest {

using namespace engine;

// Stands in for the game scene controller: ends play on completion, as the real one does, and
// counts the notices.
class RecordingFlow : public Component, public GameFlow {
public:
    void OnComplete() override {
        isComplete = true;
        ++completed;
        ballRunningAtComplete = Board::instance && Board::instance->ballRunStarted();
    }
    void OnBallToGoal() override {
        ++ballToGoal;
        arrivalTime = engine().time().time;
    }
    int completed = 0;
    int ballToGoal = 0;
    double arrivalTime = -1;
    bool ballRunningAtComplete = false;

protected:
    void Awake() override { SetAsCurrent(lifetime()); }
};

// Captured log lines that contain `part`.
inline int LinesWith(const LogCapture& log, std::string_view part) {
    int n = 0;
    for (const auto& l : log.Lines())
        if (l.text.find(part) != std::string::npos) ++n;
    return n;
}

// One move (the straight at (1, 1) down) closes start -> straight -> goal along the bottom row.
inline const std::vector<std::string> kOneMove = {
    ".. .. .. ..",
    ".. .. .. ..",
    ".. N- .. ..",
    "S> .. G< .."};

// Board 1000 x 1000 canvas units with its lower-left corner at canvas (-500, -500).
inline constexpr float kBoardSide = 1000;

class BoardFixture : public ::testing::Test {
protected:
    BoardFixture() : clock(engine) {
        PlayerPrefs::UseInMemory();
        sounds.clear();
        soundSub = BoardSounds::played.Add(soundLife, [this](BoardSound s, float v) { sounds.emplace_back(s, v); });

        canvasObject = engine.CreateObject("Canvas");
        canvasObject->AddComponent<RectTransform>();
        canvasObject->AddComponent<Canvas>();
        canvasObject->AddComponent<CanvasScaler>();
        utils = Catalogue::Install(engine);
        flow = engine.CreateObject("MainController")->AddComponent<RecordingFlow>();

        boardObject = engine.CreateObject("Board", canvasObject);
        auto* rt = boardObject->AddComponent<RectTransform>();
        rt->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-kBoardSide / 2, -kBoardSide / 2}, {kBoardSide, kBoardSide});
        hintRegion = Region("HintRegion", boardObject);
        ballRegion = Region("BallRegion", boardObject);
        starRegion = Region("StarFlyingRegion", canvasObject);

        board = boardObject->AddComponent<Board>();
        board->rt = rt;
        board->hintRegion = hintRegion;
        board->ballRegion = ballRegion;
        board->starFlyingRegion = starRegion;
        board->currentMoveText = Label("CurrentMove");
        board->targetMoveText = Label("TargetMove");
        board->bestMoveText = Label("BestMove");
        board->worldNameText = Label("WorldName");
        board->levelNameText = Label("LevelName");
        undo = MakeButton("Undo", {-300, 800});
        redo = MakeButton("Redo", {300, 800});
        board->undoButton = undo;
        board->redoButton = redo;
        for (int i = 0; i < 3; ++i) {
            GameObject* slot = engine.CreateObject("HeaderStar" + std::to_string(i), canvasObject);
            slot->AddComponent<RectTransform>()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                                     {-100.f + 100.f * static_cast<float>(i), 850}, {80, 80});
            slot->AddComponent<Image>()->raycastTarget = false;
            board->headerStarTransforms.push_back(slot);
        }
    }

    ~BoardFixture() override { BoardSounds::played.Remove(soundSub); }

    // Loads a level drawn as text (top row first) and runs the first frame (start steps).
    void Load(const std::vector<std::string>& rows, Level::LevelMode mode = Level::LevelMode::Classic,
              int targetMove = 0, std::vector<GridPos> hint = {}) {
        LoadRecord(LevelFromText(mode, targetMove, rows, std::move(hint)));
    }
    void LoadRecord(Level level) {
        board->LoadLevel(std::move(level));
        clock.Step();
    }

    float W() const { return kBoardSide / static_cast<float>(board->size); }
    Tile* TileAt(int x, int y) const {
        auto it = board->tiles.find({x, y});
        return it == board->tiles.end() ? nullptr : it->second.get();
    }
    // Canvas point of a cell centre.
    Vec2 CellPoint(int x, int y) const {
        return {-kBoardSide / 2 + (static_cast<float>(x) + 0.5f) * W(), -kBoardSide / 2 + (static_cast<float>(y) + 0.5f) * W()};
    }

    // --- pointer road: raw events through Input and the EventSystem, one frame each -----------------
    static Vec2 Window(Vec2 canvasPoint) { return {540 + canvasPoint.x, 960 - canvasPoint.y}; }
    void Push(RawPointerEvent::Kind kind, Vec2 canvasPoint) {
        RawPointerEvent e;
        e.kind = kind;
        e.windowPixels = Window(canvasPoint);
        engine.Service<Input>().PushPointer(e);
        clock.Step();
    }
    // Press at `from`, cross the drag threshold along `offset`'s axis (where the drag begins), then
    // move by `offset` from that point; the pointer stays down.
    Vec2 DragBy(Vec2 from, Vec2 offset) {
        engine.Service<EventSystem>();
        const float len = offset.Length();
        const Vec2 unit = len > 0 ? offset / len : Vec2{1, 0};
        const Vec2 begin = from + unit * 12;
        Push(RawPointerEvent::Kind::Down, from);
        Push(RawPointerEvent::Kind::Move, begin);
        Push(RawPointerEvent::Kind::Move, begin + offset);
        return begin + offset;
    }
    void Release(Vec2 at) { Push(RawPointerEvent::Kind::Up, at); }
    // A whole committing drag of the tile at a cell, and time for its slide to land.
    void Slide(int x, int y, Vec2 direction) {
        const Vec2 end = DragBy(CellPoint(x, y), direction * (W() * 0.4f));
        Release(end);
        clock.Advance(0.05);
    }

    // --- handler calls with exact world points, for the threshold edges ------------------------------
    static PointerEventData At(Vec3 world) {
        PointerEventData e;
        e.worldPosition = world;
        return e;
    }

    int CountSounds(BoardSound s) const {
        int n = 0;
        for (const auto& [effect, volume] : sounds)
            if (effect == s && volume == 1.0f) ++n;
        return n;
    }

    Engine engine;
    ManualClock clock;
    Lifetime soundLife;
    int soundSub = 0;
    std::vector<std::pair<BoardSound, float>> sounds;
    GameObject* canvasObject = nullptr;
    GameObject* boardObject = nullptr;
    GameObject* hintRegion = nullptr;
    GameObject* ballRegion = nullptr;
    GameObject* starRegion = nullptr;
    MonoUtils* utils = nullptr;
    RecordingFlow* flow = nullptr;
    Board* board = nullptr;
    Button* undo = nullptr;
    Button* redo = nullptr;

private:
    GameObject* Region(const char* name, GameObject* parent) {
        GameObject* o = engine.CreateObject(name, parent);
        o->AddComponent<RectTransform>()->Set({0, 0}, {0, 0}, {0, 0}, {0, 0}, {kBoardSide, kBoardSide});
        return o;
    }
    Text* Label(const char* name) {
        GameObject* o = engine.CreateObject(name, canvasObject);
        o->AddComponent<RectTransform>();
        return o->AddComponent<Text>();
    }
    Button* MakeButton(const char* name, Vec2 at) {
        GameObject* o = engine.CreateObject(name, canvasObject);
        o->AddComponent<RectTransform>()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, at, {120, 120});
        o->AddComponent<Image>();
        return o->AddComponent<Button>();
    }
};

}  // namespace boardtest
