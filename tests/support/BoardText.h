// Small boards drawn as text for the puzzle tests.
#pragma once

#include "rules/Arrangement.h"
#include "rules/Level.h"

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

// Rows are written top row first, as the board looks; cells are space-separated tokens:
//   ".."  empty          "S>" start leaving right     "G<" goal entered from its left side
//   "N-"  movable tile   "F|" fixed tile               "F" fixed tile without track
// Track shapes: '|' Up+Down, '-' Left+Right, 'L' Up+Right, 'J' Up+Left, 'r' Down+Right,
// '7' Down+Left; one side: '^' 'v' '<' '>'. A trailing '*' puts a star on the tile.
inline TileP CellFromText(const std::string& token) {
    using P = TileDefs::Path;
    using T = TileDefs::Type;
    TileP t;
    if (token == "..") return t;
    switch (token[0]) {
        case 'S': t.type = T::Start; break;
        case 'G': t.type = T::Goal; break;
        case 'F': t.type = T::Fixed; break;
        case 'N': t.type = T::Normal; break;
        default: throw std::invalid_argument("bad cell " + token);
    }
    if (token.size() > 1) {
        switch (token[1]) {
            case '|': t.paths = {P::Up, P::Down}; break;
            case '-': t.paths = {P::Left, P::Right}; break;
            case 'L': t.paths = {P::Up, P::Right}; break;
            case 'J': t.paths = {P::Up, P::Left}; break;
            case 'r': t.paths = {P::Down, P::Right}; break;
            case '7': t.paths = {P::Down, P::Left}; break;
            case '^': t.paths = {P::Up}; break;
            case 'v': t.paths = {P::Down}; break;
            case '<': t.paths = {P::Left}; break;
            case '>': t.paths = {P::Right}; break;
            case '*': break;
            default: throw std::invalid_argument("bad shape " + token);
        }
    }
    t.hasStar = token.back() == '*';
    return t;
}

inline Arrangement BoardFromText(const std::vector<std::string>& rows) {
    const int n = static_cast<int>(rows.size());
    Arrangement a(n);
    for (int r = 0; r < n; ++r) {
        std::istringstream in(rows[static_cast<std::size_t>(r)]);
        std::string token;
        for (int x = 0; x < n && in >> token; ++x) a.Set(GridPos{x, n - 1 - r}, CellFromText(token));
    }
    return a;
}

inline Level LevelFromText(Level::LevelMode mode, int targetMove, const std::vector<std::string>& rows,
                           std::vector<GridPos> hintPath) {
    Level level;
    level.mode = mode;
    level.size = static_cast<int>(rows.size());
    level.targetMove = targetMove;
    level.maps = BoardFromText(rows).ToMaps();
    level.hintPath = std::move(hintPath);
    return level;
}
