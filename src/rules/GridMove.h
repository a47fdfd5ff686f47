// One forward move as data: the tile in a cell slides one cell in a direction.
#pragma once

#include "rules/GridPos.h"
#include "rules/TileDefs.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Text form, shared by the level tool, the tests and autoplay: "x,y>Direction", e.g. "3,2>Left"
// is "the tile in column 3, row 2 (rows count from the bottom) slides one cell to the left".
// A move list is written with single spaces between moves.
struct GridMove {
    GridPos from;
    TileDefs::Path direction = TileDefs::Path::Up;

    GridPos To() const { return from.Step(direction); }

    std::string ToText() const;
    // Exactly the form ToText writes; nullopt for anything else.
    static std::optional<GridMove> Parse(std::string_view text);

    static std::string ListToText(const std::vector<GridMove>& moves);
    // nullopt when any move of the list is malformed.
    static std::optional<std::vector<GridMove>> ParseList(std::string_view text);

    friend bool operator==(const GridMove&, const GridMove&) = default;
};
