// The bowed flight line of a collected star.
#pragma once

#include "engine/core/Math.h"

#include <cmath>

struct StarFlight {
    // The midpoint of begin and end pushed `delta` world units along the left-hand normal of the
    // flight (a negative delta bows it to the right); the plain midpoint when begin equals end.
    static engine::Vec3 GetMiddlePoint(engine::Vec3 begin, engine::Vec3 end, float delta) {
        const engine::Vec3 d = end - begin;
        engine::Vec3 normal(-d.y, d.x, 0);
        const float len = normal.Length();
        if (len > 0) normal = normal / len;
        return (begin + end) * 0.5f + normal * delta;
    }
};
