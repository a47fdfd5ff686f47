// Box colliders and the point and ray queries over them.
#include "engine/platform/Physics2D.h"

#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// Colliders add and remove themselves as they are enabled and disabled; a query takes a snapshot
// of the live ones, runs each collider's own test and ranks the matches. The box tests move the
// world point or ray into the object's local space, where the box is axis-aligned. Ties fall to
// world z and then to tree order, which compares paths of sibling indices from the root down.
std::vector<int> TreePath(const GameObject* o) {
    std::vector<int> path;
    for (; o != nullptr; o = o->parent()) path.push_back(o->SiblingIndex());
    std::reverse(path.begin(), path.end());
    return path;
}

// Topmost first.
bool Above(const Collider2D* a, const Collider2D* b) {
    const float za = a->gameObject()->position().z, zb = b->gameObject()->position().z;
    if (za != zb) return za < zb;
    // At equal z the arguments are swapped, because the object later in the tree lies on top.
    return TreeOrderBefore(b->gameObject(), a->gameObject());
}
}  // namespace

bool TreeOrderBefore(const GameObject* a, const GameObject* b) {
    // Vectors compare element by element and a prefix sorts first, so a parent {0} precedes its
    // child {0, 2}, which precedes {1}.
    return TreePath(a) < TreePath(b);
}

void Collider2D::OnEnable() { engine().Service<Physics2D>().Add(this); }
void Collider2D::OnDisable() { engine().Service<Physics2D>().Remove(this); }

bool BoxCollider2D::OverlapPoint(Vec2 world) const {
    const GameObject* o = gameObject();
    const Vec3 s = o->lossyScale();
    // An object flattened on either axis has no inverse mapping, so it is never hit.
    if (s.x == 0 || s.y == 0) return false;
    const Vec3 l = o->InverseTransformPoint({world.x, world.y, 0});
    return std::abs(l.x - offset.x) <= size.x / 2 && std::abs(l.y - offset.y) <= size.y / 2;
}

bool BoxCollider2D::IntersectRay(Vec2 origin, Vec2 dir, float maxDistance, float& distance) const {
    const GameObject* o = gameObject();
    const Vec3 s = o->lossyScale();
    if (s.x == 0 || s.y == 0) return false;
    // The object's transform is affine, so the ray's parameter is the same in local space.
    const Vec3 lo = o->InverseTransformPoint({origin.x, origin.y, 0});
    // The local direction is not normalised again, so the parameter stays a world distance. With
    // scale 2, size 1 and a ray from x = -3 towards +x, p is -1.5 and d is 0.5, giving entry at 2
    // and exit at 4.
    const Vec3 l1 = o->InverseTransformPoint({origin.x + dir.x, origin.y + dir.y, 0});
    const float p[2] = {lo.x - offset.x, lo.y - offset.y};
    const float d[2] = {l1.x - lo.x, l1.y - lo.y};
    const float half[2] = {size.x / 2, size.y / 2};
    // Starting at 0 rejects boxes behind the origin and gives distance 0 to a ray that starts
    // inside.
    float tmin = 0, tmax = maxDistance;
    for (int axis = 0; axis < 2; ++axis) {
        // A ray parallel to this pair of edges cannot be divided by d; it misses unless it already
        // runs between them.
        if (d[axis] == 0) {
            if (std::abs(p[axis]) > half[axis]) return false;
            continue;
        }
        float t0 = (-half[axis] - p[axis]) / d[axis];
        float t1 = (half[axis] - p[axis]) / d[axis];
        if (t0 > t1) std::swap(t0, t1);
        tmin = std::max(tmin, t0);
        tmax = std::min(tmax, t1);
        if (tmin > tmax) return false;
    }
    distance = tmin;
    return true;
}

void Physics2D::Add(Collider2D* c) {
    // Removing first keeps a collider from being listed twice.
    Remove(c);
    colliders_.emplace_back(c);
}

void Physics2D::Remove(Collider2D* c) {
    std::erase_if(colliders_, [c](const Handle<Collider2D>& h) { return !h || h.get() == c; });
}

std::vector<Collider2D*> Physics2D::Live() {
    std::vector<Collider2D*> out;
    for (const auto& h : colliders_)
        if (Collider2D* c = h.get(); c && c->isActiveAndEnabled()) out.push_back(c);
    return out;
}

Collider2D* Physics2D::OverlapPoint(Engine& engine, Vec2 world) {
    Collider2D* best = nullptr;
    for (Collider2D* c : engine.Service<Physics2D>().Live())
        if (c->OverlapPoint(world) && (best == nullptr || Above(c, best))) best = c;
    return best;
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Engine& engine, Vec2 origin, Vec2 direction, float distance) {
    std::vector<RaycastHit2D> hits;
    const float len = direction.Length();
    for (Collider2D* c : engine.Service<Physics2D>().Live()) {
        if (len == 0) {
            if (c->OverlapPoint(origin)) hits.push_back({c, origin, 0});
            continue;
        }
        const Vec2 unit = direction / len;
        float t = 0;
        if (c->IntersectRay(origin, unit, distance, t)) hits.push_back({c, origin + unit * t, t});
    }
    std::sort(hits.begin(), hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return Above(a.collider, b.collider);
    });
    return hits;
}

RaycastHit2D Physics2D::Raycast(Engine& engine, Vec2 origin, Vec2 direction, float distance) {
    auto hits = RaycastAll(engine, origin, direction, distance);
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

}  // namespace engine
