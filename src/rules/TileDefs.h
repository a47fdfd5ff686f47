// The two tile enumerations every puzzle part shares, with their names and grid directions.
#pragma once

#include <array>
#include <optional>
#include <string_view>

// The engine component Tile derives from this, so game code writes Tile::Path::Up; value-level
// code (arrangements, the solver, the tools) uses TileDefs directly.
struct TileDefs {
    // A side of a cell through which a tile's track leaves it. The values are stored in settings
    // and records by name, but the numbers match the original enumeration.
    enum class Path { Up = 0, Down = 1, Left = 2, Right = 3 };

    // What a cell holds. Only Normal tiles move; None is an empty cell.
    enum class Type { Start = 0, Goal = 1, Fixed = 2, Normal = 3, None = 4 };

    static constexpr Path ALL_PATHS[4] = {Path::Up, Path::Down, Path::Left, Path::Right};

    // The six track shapes a tile can carry: two straights and four bends.
    static constexpr std::array<std::array<Path, 2>, 6> TRACK_SHAPES = {{
        {Path::Up, Path::Down},
        {Path::Left, Path::Right},
        {Path::Up, Path::Left},
        {Path::Up, Path::Right},
        {Path::Down, Path::Left},
        {Path::Down, Path::Right},
    }};

    // Unit grid step of a path: x grows to the right, y grows upwards.
    static constexpr int PathDx(Path p) { return p == Path::Left ? -1 : p == Path::Right ? 1 : 0; }
    static constexpr int PathDy(Path p) { return p == Path::Down ? -1 : p == Path::Up ? 1 : 0; }

    // Two paths are opposite when their unit vectors add up to zero.
    static constexpr bool AreOpposite(Path a, Path b) {
        return PathDx(a) + PathDx(b) == 0 && PathDy(a) + PathDy(b) == 0;
    }
    static constexpr Path Opposite(Path p) {
        switch (p) {
            case Path::Up: return Path::Down;
            case Path::Down: return Path::Up;
            case Path::Left: return Path::Right;
            case Path::Right: return Path::Left;
        }
        return Path::Up;
    }

    // The path whose unit vector is (dx, dy), or none for anything but a unit step along one axis.
    static std::optional<Path> PathFromStep(int dx, int dy);

    static std::string_view PathName(Path p);
    static std::string_view TypeName(Type t);
    // Exact, case-sensitive names as records store them.
    static std::optional<Path> ParsePath(std::string_view name);
    static std::optional<Type> ParseType(std::string_view name);
};
