// Catmull-Rom curves through a list of points, measured by arc length so motion along them can keep a
// constant speed.
#pragma once

#include "engine/core/Math.h"

#include <vector>

namespace engine {

// A uniform Catmull-Rom curve that passes through every point in order. The ends get phantom control
// points mirrored from their neighbours, so a curve through points on a line stays on that line.
// Repeated consecutive points count once.
class CatmullRomPath {
public:
    // Samples per segment for the arc-length table; the table's chords fall short of the curve by
    // well under 0.01% at this density for the bends the game draws.
    static constexpr int kSamplesPerSegment = 32;

    CatmullRomPath() = default;
    explicit CatmullRomPath(std::vector<Vec3> points);

    // One segment from p1 to p2 with p0 and p3 as its neighbours; t in 0..1.
    static Vec3 SegmentPoint(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t);

    const std::vector<Vec3>& points() const { return points_; }
    float Length() const { return table_.empty() ? 0.f : table_.back(); }
    // The point at `distance` along the curve from its first point, clamped to the curve's ends.
    Vec3 PointAtDistance(float distance) const;
    // The point at the curve's own parameter u in 0..1, each segment taking an equal share of u.
    Vec3 PointAt(float u) const;

private:
    Vec3 Evaluate(int segment, float t) const;
    Vec3 Control(int i) const;  // points_ with the phantom ends at -1 and size()

    std::vector<Vec3> points_;
    std::vector<float> table_;  // arc length at each sample, kSamplesPerSegment per segment, from 0
};

// The length of the Catmull-Rom curve through `points`.
float CatmullRomLength(const std::vector<Vec3>& points);

}  // namespace engine
