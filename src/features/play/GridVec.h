// Conversions between grid cells, path sides and the engine's three-float vectors.
#pragma once

#include "engine/core/Math.h"
#include "rules/GridPos.h"
#include "rules/TileDefs.h"

#include <cmath>
#include <optional>

namespace gridvec {

inline engine::Vec3 PathVector(TileDefs::Path p) {
    return {static_cast<float>(TileDefs::PathDx(p)), static_cast<float>(TileDefs::PathDy(p)), 0};
}

inline engine::Vec3 ToVec3(GridPos p) { return {static_cast<float>(p.x), static_cast<float>(p.y), 0}; }

// The side a unit step points to; none for anything that is not exactly one cell along one axis.
inline std::optional<TileDefs::Path> PathOf(engine::Vec3 v) {
    if (v.z != 0 || v.x != std::trunc(v.x) || v.y != std::trunc(v.y)) return std::nullopt;
    return TileDefs::PathFromStep(static_cast<int>(v.x), static_cast<int>(v.y));
}

}  // namespace gridvec
