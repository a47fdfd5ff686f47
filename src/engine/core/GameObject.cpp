// The object tree: hierarchy, activity with its lifecycle calls, and transforms.
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

// Keeps a tree of objects in which each parent owns its children, and works out activity and world
// transforms from it on demand. An object is active only while it and its ancestors all have their
// own flag set, so flag changes and moves compare that state before and after and run the
// component hooks only when it flipped. Hooks can call back into these methods, so the loops check
// the state again as they go. Transforms are stored relative to the parent and combined by walking
// up. Changes ask the engine for a frame or mark the picture dirty.
GameObject::GameObject(Engine& engine, std::string name) : engine_(engine), name_(std::move(name)) {}

GameObject::~GameObject() {
    // Children first, then components, so no component outlives the object it points at.
    children_.clear();
    // Members die in reverse order of declaration, which would take components_ before children_;
    // the explicit clears turn that round.
    components_.clear();
}

std::string GameObject::Path() const {
    return parent_ ? parent_->Path() + "/" + name_ : name_;
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o != nullptr; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Under a hidden ancestor both readings are false, so the flag changes but no hook runs; the
    // hooks then wait until the ancestor is shown.
    const bool was = activeInHierarchy();
    activeSelf_ = active;
    const bool now = activeInHierarchy();
    if (!was && now) ActivateComponents();
    if (was && !now) DeactivateComponents();
    engine_.RequestFrame();
}

void GameObject::ActivateComponents() {
    // Any hook may hide this object again; its deactivation has then run and the rest waits for the
    // next activation.
    if (destroying_) return;
    // Goes by index because a hook may add a component, and the growing vector would invalidate
    // iterators.
    for (size_t i = 0; i < components_.size() && activeInHierarchy(); ++i) {
        Component* c = components_[i].get();
        if (c->destroying_) continue;
        if (!c->awoken_) {
            // Inside a build scope both Awake and the enable call wait, so the builder can finish
            // the tree first.
            if (engine_.buildDepth_ > 0) {
                engine_.QueueAwake(c);
                continue;
            }
            // Set before the call, so that an Awake which hides and shows this object again does
            // not run a second time.
            c->awoken_ = true;
            c->Awake();
            if (!activeInHierarchy()) return;
        }
        if (c->enabled_ && !c->destroying_) c->DeliverEnable();
    }
    // A child whose own flag is off stays inactive along with its whole subtree.
    for (size_t i = 0; i < children_.size() && activeInHierarchy(); ++i)
        if (children_[i]->activeSelf_) children_[i]->ActivateComponents();
}

void GameObject::DeactivateComponents() {
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->DeliverDisable();
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i]->activeSelf_) children_[i]->DeactivateComponents();
}

// Takes ownership and sets the back pointer before any hook, so Awake can already reach its object
// and sibling components. The lookup cache is cleared first too, since it may hold a "none found"
// answer for this very type. On an inactive object the component is only registered;
// ActivateComponents wakes it later.
void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->gameObject_ = this;
    c->destroying_ = destroying_;  // added to a dying object: dies with it, never wakes
    components_.push_back(std::move(component));
    ForgetFound();
    engine_.RegisterComponent(c);
    if (!activeInHierarchy() || destroying_) return;
    if (engine_.buildDepth_ > 0) {
        engine_.QueueAwake(c);
        return;
    }
    c->awoken_ = true;
    c->Awake();
    if (c->enabled_ && activeInHierarchy() && !c->destroying_) c->DeliverEnable();
}

void GameObject::DontDestroyOnLoad() {
    dontDestroyOnLoad_ = true;
    if (parent_ != nullptr) Log::WarningF("{} is not a root object; it survives scene loads only as a root", Path());
}

// Only marks the subtree and frees nothing. Cached lookups are dropped because they would go on
// returning components that are now dying.
void GameObject::MarkDestroying() {
    destroying_ = true;
    for (auto& c : components_) c->destroying_ = true;
    ForgetFound();
    for (auto& child : children_) child->MarkDestroying();
}

// Position in the parent's list, or among the engine's roots; -1 when that list does not hold this
// object.
int GameObject::SiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : engine_.roots_;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

void GameObject::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : engine_.roots_;
    const int from = SiblingIndex();
    if (from < 0) return;
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    // Kept on top every frame by some screens: staying in place changes no picture, so asks for no frame.
    if (index == from) return;
    auto owned = std::move(list[static_cast<size_t>(from)]);
    // After the erase, the index is the final position: moving A to 2 in A B C D leaves B C D,
    // then gives B C A D.
    list.erase(list.begin() + from);
    list.insert(list.begin() + index, std::move(owned));
    engine_.RequestFrame();
}

// The huge index is clamped to the last position.
void GameObject::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void GameObject::SetAsFirstSibling() { SetSiblingIndex(0); }

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    for (const GameObject* p = parent; p != nullptr; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // World values must be read before parent_ changes, as they are computed through it.
    const Vec3 worldPos = position();
    const Vec3 worldScale = lossyScale();
    const float worldRot = rotation();
    const bool was = activeInHierarchy();

    auto& from = parent_ ? parent_->children_ : engine_.roots_;
    auto it = std::find_if(from.begin(), from.end(), [this](const auto& p) { return p.get() == this; });
    std::unique_ptr<GameObject> owned = std::move(*it);
    from.erase(it);
    auto& to = parent ? parent->children_ : engine_.roots_;
    to.push_back(std::move(owned));
    parent_ = parent;
    // Destroy takes the tree as it is when called: moved under a dying parent, an object dies with it;
    // moved out of a dying tree, it still dies at the frame's end rather than linger marked.
    const bool parentDying = parent != nullptr && parent->destroying_;
    if (parentDying && !destroying_) MarkDestroying();
    if (!parentDying && destroying_) engine_.destroyQueue_.emplace_back(this);

    if (worldPositionStays) {
        SetPosition(worldPos);
        const Vec3 ps = parent ? parent->lossyScale() : Vec3{1, 1, 1};
        // World scale 6 under a parent of scale 2 gives local 3. An axis where the parent's scale
        // is 0 cannot be divided and takes the world value.
        localScale_ = {ps.x != 0 ? worldScale.x / ps.x : worldScale.x, ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                       ps.z != 0 ? worldScale.z / ps.z : worldScale.z};
        localRotation_ = worldRot - (parent ? parent->rotation() : 0.f);
    }
    const bool now = activeInHierarchy();
    if (!was && now) ActivateComponents();
    if (was && !now) DeactivateComponents();
    engine_.RequestFrame();
}

// Walks one name per step: "Board/Tile" finds Board among the children, then Tile among Board's.
// Dying objects are skipped, and an empty path gives nullptr.
GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* current = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (const auto& c : current->children_)
            if (c->name_ == part && !c->destroying_) {
                next = c.get();
                break;
            }
        if (next == nullptr) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return current == this ? nullptr : const_cast<GameObject*>(current);
}

GameObject* GameObject::FindInDescendants(std::string_view name) const {
    for (const auto& c : children_) {
        if (c->destroying_) continue;
        if (c->name_ == name) return c.get();
        if (auto* found = c->FindInDescendants(name)) return found;
    }
    return nullptr;
}

// Strict: an object is not its own child, and a null ancestor gives false.
bool GameObject::IsChildOf(const GameObject* ancestor) const {
    for (const GameObject* p = parent_; p != nullptr; p = p->parent_)
        if (p == ancestor) return true;
    return false;
}

// --- transform ---------------------------------------------------------------------------------------

GameObject::Affine GameObject::Affine::operator*(const Affine& o) const {
    Affine r;
    r.a = a * o.a + c * o.b;
    r.b = b * o.a + d * o.b;
    r.c = a * o.c + c * o.d;
    r.d = b * o.c + d * o.d;
    r.tx = a * o.tx + c * o.ty + tx;
    r.ty = b * o.tx + d * o.ty + ty;
    r.sz = sz * o.sz;
    r.tz = sz * o.tz + tz;
    return r;
}

GameObject::Affine GameObject::Affine::Inverse() const {
    Affine r;
    const float det = a * d - b * c;
    // A scale of 0 on x or y flattens the plane and has no inverse; the identity is returned
    // instead.
    if (det == 0) return r;
    r.a = d / det;
    r.b = -b / det;
    r.c = -c / det;
    r.d = a / det;
    // With a = 2, d = 4 and tx = 10, det is 8, r.a is 0.5 and r.tx is -5, so x = 14 maps back to
    // 2.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    r.sz = sz != 0 ? 1 / sz : 1;
    r.tz = -r.sz * tz;
    return r;
}

GameObject::Affine GameObject::LocalMatrix() const {
    Affine m;
    if (localRotation_ == 0) {
        m.a = localScale_.x;
        m.d = localScale_.y;
    } else {
        const float rad = localRotation_ * std::numbers::pi_v<float> / 180.f;
        const float cs = std::cos(rad), sn = std::sin(rad);
        // Scale applies before rotation: at 90 degrees with x scale 2, the point (1, 0) lands at
        // about (0, 2).
        m.a = cs * localScale_.x;
        m.b = sn * localScale_.x;
        m.c = -sn * localScale_.y;
        m.d = cs * localScale_.y;
    }
    m.tx = localPosition_.x;
    m.ty = localPosition_.y;
    m.sz = localScale_.z;
    m.tz = localPosition_.z;
    return m;
}

// Computed afresh up to the root on each call, so moving a parent leaves no stored matrix to
// refresh.
GameObject::Affine GameObject::WorldMatrix() const {
    return parent_ ? parent_->WorldMatrix() * LocalMatrix() : LocalMatrix();
}

Vec3 GameObject::position() const {
    // The local position is already in the parent's space, so this object's own scale and rotation
    // play no part.
    return parent_ ? parent_->WorldMatrix().Apply(localPosition_) : localPosition_;
}

void GameObject::SetLocalPosition(Vec3 p) {
    if (localPosition_ == p) return;
    localPosition_ = p;
    engine_.MarkDirty();
}

void GameObject::SetLocalScale(Vec3 s) {
    if (localScale_ == s) return;
    localScale_ = s;
    engine_.MarkDirty();
}

void GameObject::SetLocalRotation(float degrees) {
    if (localRotation_ == degrees) return;
    localRotation_ = degrees;
    engine_.MarkDirty();
}

void GameObject::SetPosition(Vec3 world) {
    SetLocalPosition(parent_ ? parent_->WorldMatrix().Inverse().Apply(world) : world);
}

// Multiplies scales axis by axis and ignores rotation between the levels.
Vec3 GameObject::lossyScale() const {
    Vec3 s = localScale_;
    for (const GameObject* p = parent_; p != nullptr; p = p->parent_)
        s = {s.x * p->localScale_.x, s.y * p->localScale_.y, s.z * p->localScale_.z};
    return s;
}

// A plain sum of degrees, not wrapped: 270 under 180 gives 450.
float GameObject::rotation() const {
    float r = localRotation_;
    for (const GameObject* p = parent_; p != nullptr; p = p->parent_) r += p->localRotation_;
    return r;
}

Vec3 GameObject::TransformPoint(Vec3 local) const { return WorldMatrix().Apply(local); }

Vec3 GameObject::InverseTransformPoint(Vec3 world) const { return WorldMatrix().Inverse().Apply(world); }

}  // namespace engine
