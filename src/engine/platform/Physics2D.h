// 2D colliders on world objects and the queries that find them (point tests and ray casts).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Math.h"

#include <limits>
#include <vector>

namespace engine {

class GameObject;

class Collider2D : public Component {
public:
    Vec2 offset;  // local units
    // Does the world point fall inside (rotation and scale respected)?
    virtual bool OverlapPoint(Vec2 world) const = 0;
    // Entry distance along a world ray with a unit direction; false when the ray misses within maxDistance.
    virtual bool IntersectRay(Vec2 origin, Vec2 unitDirection, float maxDistance, float& distance) const = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

class BoxCollider2D : public Collider2D {
public:
    Vec2 size{1, 1};  // local units
    bool OverlapPoint(Vec2 world) const override;
    bool IntersectRay(Vec2 origin, Vec2 unitDirection, float maxDistance, float& distance) const override;
};

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vec2 point;
    float distance = 0;
    explicit operator bool() const { return collider != nullptr; }
};

// The queries. When several colliders qualify the topmost wins: nearest the camera (smaller world z),
// then the one later in the object tree (drawn later).
class Physics2D : public EngineService {
public:
    explicit Physics2D(Engine&) {}
    void Add(Collider2D* c);
    void Remove(Collider2D* c);

    static Collider2D* OverlapPoint(Engine& engine, Vec2 world);
    // A zero direction tests the origin point only.
    static RaycastHit2D Raycast(Engine& engine, Vec2 origin, Vec2 direction,
                                float distance = std::numeric_limits<float>::infinity());
    // All hits along the ray, nearest first.
    static std::vector<RaycastHit2D> RaycastAll(Engine& engine, Vec2 origin, Vec2 direction,
                                                float distance = std::numeric_limits<float>::infinity());

private:
    std::vector<Collider2D*> Live();
    std::vector<Handle<Collider2D>> colliders_;
};

// Whether `a` comes before `b` in depth-first tree order (roots in order, parents before children).
bool TreeOrderBefore(const GameObject* a, const GameObject* b);

}  // namespace engine
