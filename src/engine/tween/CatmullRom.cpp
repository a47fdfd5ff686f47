// Catmull-Rom evaluation and the arc-length table.
#include "engine/tween/CatmullRom.h"

#include <algorithm>
#include <cmath>

namespace engine {

CatmullRomPath::CatmullRomPath(std::vector<Vec3> points) : points_(std::move(points)) {
    // A repeated point would give a segment that leaves it and comes back along its neighbour's tangent.
    points_.erase(std::unique(points_.begin(), points_.end()), points_.end());
    const int segments = static_cast<int>(points_.size()) - 1;
    if (segments < 0) return;
    table_.reserve(static_cast<size_t>(segments * kSamplesPerSegment + 1));
    table_.push_back(0.f);
    double total = 0;  // summed in double: a long table of small chords loses digits in float
    Vec3 previous = points_.front();
    for (int s = 0; s < segments; ++s) {
        for (int k = 1; k <= kSamplesPerSegment; ++k) {
            const Vec3 p = Evaluate(s, static_cast<float>(k) / kSamplesPerSegment);
            total += Vec3::Distance(previous, p);
            table_.push_back(static_cast<float>(total));
            previous = p;
        }
    }
}

Vec3 CatmullRomPath::SegmentPoint(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
    const float t2 = t * t, t3 = t2 * t;
    return (p1 * 2.f + (p2 - p0) * t + (p0 * 2.f - p1 * 5.f + p2 * 4.f - p3) * t2 + (p1 * 3.f - p0 - p2 * 3.f + p3) * t3) *
           0.5f;
}

Vec3 CatmullRomPath::Control(int i) const {
    const int n = static_cast<int>(points_.size());
    if (i < 0) return n > 1 ? points_[0] * 2.f - points_[1] : points_[0];
    if (i >= n) return n > 1 ? points_[n - 1] * 2.f - points_[n - 2] : points_[n - 1];
    return points_[static_cast<size_t>(i)];
}

Vec3 CatmullRomPath::Evaluate(int s, float t) const {
    if (t <= 0) return points_[static_cast<size_t>(s)];
    if (t >= 1) return points_[static_cast<size_t>(s) + 1];
    return SegmentPoint(Control(s - 1), Control(s), Control(s + 1), Control(s + 2), t);
}

Vec3 CatmullRomPath::PointAt(float u) const {
    if (points_.empty()) return {};
    const int segments = static_cast<int>(points_.size()) - 1;
    if (segments == 0 || u <= 0) return points_.front();
    if (u >= 1) return points_.back();
    const float x = u * static_cast<float>(segments);
    const int s = std::min(static_cast<int>(x), segments - 1);
    return Evaluate(s, x - static_cast<float>(s));
}

Vec3 CatmullRomPath::PointAtDistance(float distance) const {
    if (points_.empty()) return {};
    if (table_.size() < 2 || distance <= 0) return points_.front();
    if (distance >= table_.back()) return points_.back();
    // The first sample at or past the distance; between it and the one before, the curve's parameter
    // is taken as linear in length, which holds closely at this sample density.
    const auto it = std::lower_bound(table_.begin() + 1, table_.end(), distance);
    const int hi = static_cast<int>(it - table_.begin());
    const float l0 = table_[static_cast<size_t>(hi - 1)], l1 = *it;
    const float f = l1 > l0 ? (distance - l0) / (l1 - l0) : 0.f;
    const float sample = static_cast<float>(hi - 1) + f;
    const int s = std::min((hi - 1) / kSamplesPerSegment, static_cast<int>(points_.size()) - 2);
    return Evaluate(s, sample / kSamplesPerSegment - static_cast<float>(s));
}

float CatmullRomLength(const std::vector<Vec3>& points) { return CatmullRomPath(points).Length(); }

}  // namespace engine
