// The first-move guide: on the first level of a mode, a hand drags the first tile of the solution
// until the player has made a move of their own; then the mode's guide is done for good.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Math.h"
#include "engine/ui/Image.h"
#include "features/play/Guide.h"
#include "rules/GridMove.h"
#include "rules/Level.h"

#include <optional>
#include <string_view>

class Board;

class GuideFirstMove : public engine::Component {
public:
    // One stroke of the hand: it rests on the tile, drags it over to the free cell, rests there.
    static constexpr double kPressSeconds = 0.35;
    static constexpr double kDragSeconds = 0.8;
    static constexpr double kRestSeconds = 0.45;
    static constexpr float kPressScale = 0.85f;
    static constexpr char kText[] = "把木块拖进空格，连通轨道";

    // --- set in the scene ----------------------------------------------------------------------------
    engine::Handle<Board> board;
    engine::Handle<Guide> guide;  // its content holds the hand and the line of text
    engine::Handle<engine::GameObject> hand;  // placed by its pivot, the fingertip
    // The line of text; the screen layout places it.
    engine::Handle<engine::GameObject> band;
    // A see-through copy of the tile's picture that travels under the hand, centred on its pivot.
    engine::Handle<engine::Image> ghost;
    static constexpr float kGhostAlpha = 0.6f;

    // The guide kind of a mode's first level; nullopt for a name that is no mode.
    static std::optional<Guide::Type> KindFor(std::string_view mode);
    static bool IsFirstLevel(int world, int level) { return world == 0 && level == 0; }
    // The first move of a shortest solution (for Star levels one that collects every star, when there
    // is one); nullopt when the solver finds none.
    static std::optional<GridMove> FirstMove(const Level& level);

    bool showing() const { return showing_; }
    const std::optional<GridMove>& move() const { return move_; }

protected:
    void Start() override;
    void Update() override;

private:
    void Stroke();
    void Finish();
    engine::Vec3 CellWorld(GridPos cell) const;

    bool showing_ = false;
    Guide::Type kind_ = Guide::Type::FirstMoveClassic;
    std::optional<GridMove> move_;
};
