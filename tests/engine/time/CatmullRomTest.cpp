// Catmull-Rom paths: lengths against a line and a circle, the curve's shape, and arc-length lookup.
#include "engine/tween/CatmullRom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using engine::CatmullRomPath;
using engine::Vec3;

// Compares CatmullRomLength and CatmullRomPath with shapes whose length or position is known
// exactly: straight lines, a semicircle and a parabola. PointAt takes a parameter from 0 to 1 in
// which every segment has an equal share, however long it is, while PointAtDistance takes the arc
// length from the start. Much of what follows rests on that difference. Each test builds its own
// points, so no state passes between them.
TEST(CatmullRom, UnevenlySpacedPointsOnALineGiveTheLinesLength) {
    const std::vector<Vec3> points{{0, 0}, {1, 0}, {3, 0}, {3.5f, 0}};
    EXPECT_NEAR(engine::CatmullRomLength(points), 3.5f, 1e-4f);
    const CatmullRomPath path(points);
    for (float d : {0.f, 0.5f, 1.7f, 3.f, 3.4f}) {
        const Vec3 p = path.PointAtDistance(d);
        EXPECT_NEAR(p.x, d, 1e-3f);
        EXPECT_NEAR(p.y, 0.f, 1e-6f);
    }
}

TEST(CatmullRom, DiagonalLineIn3D) {
    // Each step is (1, 2, 2), whose length is sqrt(1 + 4 + 4) = 3, so the two steps give 6.
    const std::vector<Vec3> points{{1, 1, 1}, {2, 3, 3}, {3, 5, 5}};
    EXPECT_NEAR(engine::CatmullRomLength(points), 6.f, 1e-4f);
}

TEST(CatmullRom, PointsOnASemicircleGiveItsLength) {
    std::vector<Vec3> points;
    constexpr int kPoints = 33;
    for (int i = 0; i < kPoints; ++i) {
        // 33 points span 32 equal arcs from 0 to pi. The radius is 2, so the true length is 2 *
        // pi.
        const double a = std::numbers::pi * i / (kPoints - 1);
        points.push_back({static_cast<float>(2 * std::cos(a)), static_cast<float>(2 * std::sin(a))});
    }
    EXPECT_NEAR(engine::CatmullRomLength(points), 2 * std::numbers::pi_v<float>, 2e-3f);
}

TEST(CatmullRom, InnerSegmentsThroughAParabolaFollowIt) {
    // Uniform Catmull-Rom reproduces a quadratic sampled at even steps, away from the mirrored ends.
    const std::vector<Vec3> points{{-2, 4}, {-1, 1}, {0, 0}, {1, 1}, {2, 4}};
    const CatmullRomPath path(points);
    for (int i = 0; i <= 20; ++i) {
        const float u = 0.25f + 0.5f * static_cast<float>(i) / 20;  // the two inner segments
        const Vec3 p = path.PointAt(u);
        EXPECT_NEAR(p.y, p.x * p.x, 1e-5f) << "u = " << u;
    }
    // Between x = 0 and x = 1 the curve is y = x^2, whose length is sqrt(5)/2 + asinh(2)/4.
    const double exact = std::sqrt(5.0) / 2 + std::asinh(2.0) / 4;
    // The third of the four segments is u = 0.5 to 0.75. Its 4000 chords are short enough for
    // their sum to stand in for the arc length.
    double measured = 0;
    Vec3 previous = path.PointAt(0.5f);
    for (int i = 1; i <= 4000; ++i) {
        const Vec3 p = path.PointAt(0.5f + 0.25f * static_cast<float>(i) / 4000);
        measured += Vec3::Distance(previous, p);
        previous = p;
    }
    EXPECT_NEAR(measured, exact, 1e-4);
}

TEST(CatmullRom, PassesThroughEveryPoint) {
    const std::vector<Vec3> points{{0, 0}, {1, 2}, {4, 2}, {5, -1}};
    const CatmullRomPath path(points);
    EXPECT_EQ(path.PointAt(0), points[0]);
    EXPECT_EQ(path.PointAt(1.f / 3), points[1]);
    EXPECT_EQ(path.PointAt(1), points[3]);
    EXPECT_EQ(path.PointAtDistance(0), points[0]);
    EXPECT_EQ(path.PointAtDistance(path.Length()), points[3]);
    // A distance past the end gives the last point instead of extrapolating.
    EXPECT_EQ(path.PointAtDistance(path.Length() + 10), points[3]);
}

TEST(CatmullRom, DistanceLookupIsUniformAlongTheCurve) {
    // Segments of very different lengths: equal steps of distance must still be equal steps of arc.
    const CatmullRomPath path({{0, 0}, {0.5f, 0.2f}, {3, 1}, {3.5f, 2.5f}, {6, 3}});
    const float length = path.Length();
    constexpr int kSteps = 200;
    Vec3 previous = path.PointAtDistance(0);
    for (int i = 1; i <= kSteps; ++i) {
        const Vec3 p = path.PointAtDistance(length * static_cast<float>(i) / kSteps);
        // Neighbouring points are compared by chord, which is slightly shorter than the arc on a
        // bend; the 2 % margin allows for that.
        EXPECT_NEAR(Vec3::Distance(previous, p), length / kSteps, length / kSteps * 0.02f) << "step " << i;
        previous = p;
    }
}

TEST(CatmullRom, DegeneratePaths) {
    EXPECT_EQ(engine::CatmullRomLength({}), 0.f);
    // A single point makes no segment, so the length is 0 and a distance of 1 still gives that
    // point.
    const CatmullRomPath one({{2, 3}});
    EXPECT_EQ(one.Length(), 0.f);
    EXPECT_EQ(one.PointAtDistance(1), (Vec3{2, 3}));
    // The first segment has zero length. It must add nothing to the total and must not spoil the
    // lookup in the segment after it.
    const CatmullRomPath repeated({{1, 1}, {1, 1}, {2, 1}});
    EXPECT_NEAR(repeated.Length(), 1.f, 1e-4f);
    EXPECT_EQ(repeated.PointAtDistance(1), (Vec3{2, 1}));
}

}  // namespace
