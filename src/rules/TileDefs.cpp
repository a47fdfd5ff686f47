// Names and steps of the tile enumerations.
#include "rules/TileDefs.h"

// Maps track sides to unit steps and names and back, each reverse lookup trying the enumerators
// against its forward function, so (0, 1) gives Up while (0, 0) or (2, 0) matches nothing.
std::optional<TileDefs::Path> TileDefs::PathFromStep(int dx, int dy) {
    for (Path p : ALL_PATHS) {
        if (PathDx(p) == dx && PathDy(p) == dy) return p;
    }
    return std::nullopt;
}

std::string_view TileDefs::PathName(Path p) {
    switch (p) {
        case Path::Up: return "Up";
        case Path::Down: return "Down";
        case Path::Left: return "Left";
        case Path::Right: return "Right";
    }
    return "?";
}

std::string_view TileDefs::TypeName(Type t) {
    switch (t) {
        case Type::Start: return "Start";
        case Type::Goal: return "Goal";
        case Type::Fixed: return "Fixed";
        case Type::Normal: return "Normal";
        case Type::None: return "None";
    }
    return "?";
}

std::optional<TileDefs::Path> TileDefs::ParsePath(std::string_view name) {
    for (Path p : ALL_PATHS) {
        if (PathName(p) == name) return p;
    }
    return std::nullopt;
}

std::optional<TileDefs::Type> TileDefs::ParseType(std::string_view name) {
    // Unlike the paths, types have no shared array, so a new enumerator must join this list too,
    // or its name could be written but not parsed back.
    for (Type t : {Type::Start, Type::Goal, Type::Fixed, Type::Normal, Type::None}) {
        if (TypeName(t) == name) return t;
    }
    return std::nullopt;
}
