// Keyboard play on the board: the cursor, picking up and sliding tiles, and the button keys.
#include "features/play/BoardKeyboard.h"

#include "engine/core/Engine.h"
#include "engine/platform/Camera.h"
#include "engine/platform/Input.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FocusFrame.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "rules/MoveRule.h"
#include "features/play/Board.h"
#include "features/play/GameFlow.h"
#include "features/play/Tile.h"

#include <optional>

namespace {

using engine::KeyCode;

// The cursor in the focus outline's blue; a picked-up tile in warm gold, thicker.
constexpr engine::Color kCursorColor = engine::Color::Hex(0x2fd8ff);
constexpr engine::Color kHeldColor = engine::Color::Hex(0xffc93c);
constexpr float kCursorThickness = 12;
constexpr float kHeldThickness = 20;

std::optional<TileDefs::Path> ArrowThisFrame(const engine::Input& input) {
    if (input.GetKeyDown(KeyCode::Up)) return TileDefs::Path::Up;
    if (input.GetKeyDown(KeyCode::Down)) return TileDefs::Path::Down;
    if (input.GetKeyDown(KeyCode::Left)) return TileDefs::Path::Left;
    if (input.GetKeyDown(KeyCode::Right)) return TileDefs::Path::Right;
    return std::nullopt;
}

// Whether a key the board answers went down this frame.
bool BoardKeyDown(const engine::Input& input) {
    for (KeyCode key : {KeyCode::Up, KeyCode::Down, KeyCode::Left, KeyCode::Right, KeyCode::Space, KeyCode::Return,
                        KeyCode::U, KeyCode::Z, KeyCode::R, KeyCode::Y, KeyCode::H})
        if (input.GetKeyDown(key)) return true;
    return false;
}

void PressButton(engine::Button* button) {
    if (button != nullptr) engine::FocusNavigator::Press(button->gameObject());
}

}  // namespace

void BoardKeyboard::Awake() { instance = this; }

void BoardKeyboard::Start() {
    engine().Service<engine::FocusNavigator>().SetArrowKeyUser(this);
    // Top-left, where reading starts; row 0 is the bottom one.
    if (const Board* b = board.get()) {
        cursor_ = {0, b->size - 1};
        engine::GameObject* o = engine().CreateObject("KeyboardProbe", b->gameObject());
        o->AddComponent<engine::RectTransform>()->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        auto* image = o->AddComponent<engine::Image>();
        image->color = engine::Color{0, 0, 0, 0};
        image->raycastTarget = false;
        probe_ = image;
    }
}

bool BoardKeyboard::WantsArrowKeys() const { return board && board->level && BoardUncovered(); }

Tile* BoardKeyboard::TileAt(GridPos cell) const {
    const Board* b = board.get();
    if (b == nullptr) return nullptr;
    auto it = b->tiles.find(cell);
    return it == b->tiles.end() ? nullptr : it->second.get();
}

// Whether a press at the cursor's cell would reach the board: an invisible probe over the board, drawn
// after its tiles, takes hits for the moment of the test; anything hit instead lies over the board.
bool BoardKeyboard::BoardUncovered() const {
    const Board* b = board.get();
    engine::Image* probe = probe_.get();
    if (b == nullptr || b->size <= 0 || probe == nullptr) return false;
    const float w = b->cellWidth();
    const engine::Vec3 local{(static_cast<float>(cursor_.x) + 0.5f) * w, (static_cast<float>(cursor_.y) + 0.5f) * w, 0};
    const engine::Vec3 world = b->gameObject()->TransformPoint(local);
    const engine::Vec3 screen = engine::CameraView::Main(engine()).WorldToScreenPoint(world);
    probe->gameObject()->SetAsLastSibling();
    probe->raycastTarget = true;
    const engine::GameObject* hit = engine().Service<engine::EventSystem>().RaycastAt({screen.x, screen.y});
    probe->raycastTarget = false;
    return hit == probe->gameObject();
}

void BoardKeyboard::Update() {
    Board* b = board.get();
    if (b == nullptr || !b->level) return;
    const engine::Input& input = engine().Service<engine::Input>();
    for (const auto& e : input.PointerEventsThisFrame())
        if (e.kind == engine::RawPointerEvent::Kind::Down) {
            held_ = nullptr;
            Show(false);
        }
    // The probe's hit test walks the screen: only a frame with one of the board's keys down needs it.
    if (BoardKeyDown(input) && !BoardUncovered()) return;

    // Chords by the modifier held when the letter went down: a quick Ctrl+Y lets go of Ctrl in the same frame.
    if (input.GetKeyDown(KeyCode::U) || input.GetKeyDownWith(KeyCode::Z, KeyCode::Control)) PressButton(b->undoButton.get());
    if (input.GetKeyDown(KeyCode::R) || input.GetKeyDownWith(KeyCode::Y, KeyCode::Control)) PressButton(b->redoButton.get());
    if (input.GetKeyDown(KeyCode::H)) PressButton(hintButton.get());

    if (const auto direction = ArrowThisFrame(input)) {
        // The first arrow only shows where the cursor is; the next ones move it.
        if (!shown_)
            Show(true);
        else if (held_)
            SlideHeld(*direction);
        else
            MoveCursor(*direction);
    }
    const auto& focus = engine().Service<engine::FocusNavigator>();
    for (KeyCode key : {KeyCode::Space, KeyCode::Return}) {
        if (!input.GetKeyDown(key) || focus.Consumed(key)) continue;
        Show(true);
        ToggleHold();
        break;
    }
    // A held tile that finished a slide (or was moved back by an undo) takes the cursor along.
    if (Tile* t = held_.get(); t != nullptr && !t->sliding()) cursor_ = t->position;
    if (GameFlow* flow = GameFlow::instance(); flow != nullptr && flow->isComplete) held_ = nullptr;
    PlaceCursor();
}

void BoardKeyboard::MoveCursor(TileDefs::Path direction) {
    const GridPos next = cursor_.Step(direction);
    if (board && next.InBoard(board->size)) cursor_ = next;
}

void BoardKeyboard::ToggleHold() {
    if (held_) {
        held_ = nullptr;
        return;
    }
    if (GameFlow* flow = GameFlow::instance(); flow != nullptr && flow->isComplete) return;
    Tile* t = TileAt(cursor_);
    if (t != nullptr && t->p != nullptr && MoveRule::IsMovable(t->p->type)) held_ = t;
}

void BoardKeyboard::SlideHeld(TileDefs::Path direction) {
    Tile* t = held_.get();
    Board* b = board.get();
    if (t == nullptr || b == nullptr || t->sliding()) return;
    const GridPos to = t->position.Step(direction);
    // The tile's own drag from its centre to the next cell's centre: the pull passes the commit point,
    // so the drag decides (through the board's move rule) whether and how the tile slides.
    engine::PointerEventData e;
    e.button = engine::PointerEventData::InputButton::Left;
    e.dragging = true;
    e.worldPosition = t->gameObject()->position();
    e.pointerDrag = t->gameObject();
    t->OnBeginDrag(e);
    e.worldPosition = b->gameObject()->TransformPoint(t->GetLocalPosition(to));
    t->OnDrag(e);
    t->OnEndDrag(e);
    if (t->sliding()) cursor_ = to;
}

void BoardKeyboard::Show(bool on) {
    if (on == shown_) return;
    shown_ = on;
    if (engine::GameObject* c = cursorObject_.get()) c->SetActive(on);
}

void BoardKeyboard::PlaceCursor() {
    Board* b = board.get();
    if (b == nullptr) return;
    if (!cursorObject_ && shown_) {
        engine::GameObject* c = engine().CreateObject("KeyboardCursor", b->gameObject());
        c->AddComponent<engine::RectTransform>();
        engine::FocusFrame::Build(c, kCursorColor, kCursorThickness, 0);
        cursorObject_ = c;
    }
    engine::GameObject* c = cursorObject_.get();
    if (c == nullptr) return;
    const float w = b->cellWidth();
    c->GetComponent<engine::RectTransform>()->Set({0, 0}, {0, 0}, {0, 0},
                                                  {static_cast<float>(cursor_.x) * w, static_cast<float>(cursor_.y) * w}, {w, w});
    const bool holding = held_.get() != nullptr;
    if (engine::GameObject* frame = c->FindInDescendants("FocusFrame")) {
        engine::FocusFrame::SetColor(frame, holding ? kHeldColor : kCursorColor);
        // Thicker while holding: the bars' widths are their size across.
        for (const auto& bar : frame->children())
            if (auto* rt = bar->GetComponent<engine::RectTransform>()) {
                const engine::Vec2 s = rt->sizeDelta();
                const float t = holding ? kHeldThickness : kCursorThickness;
                rt->SetSizeDelta({s.x == 0 ? 0 : t, s.y == 0 ? 0 : t});
            }
    }
    // Over the tiles, which the board may reorder while they slide.
    c->SetAsLastSibling();
}
