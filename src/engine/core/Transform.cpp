/*
 * Stores placement relative to a parent and derives world values from it on demand. Positions and
 * point conversions go through cached matrices, while rotation and lossyScale walk up the parent
 * chain on each call. World setters convert their argument back to local values before storing it.
 * Setters finish with Touch, which takes a fresh version number and tells subclasses; descendants
 * notice a change by comparing versions, so nothing walks down the tree to clear caches. Parent
 * and child links are plain pointers that SetParent keeps in step, and an object without a parent
 * is listed among its scene's roots instead.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
// One counter serves all transforms, so a new number is higher than any given out before.
// version() relies on this when it takes a maximum.
std::uint64_t NextVersion() {
    static std::uint64_t v = 0;
    return ++v;
}
// Scaling the rotation's columns gives translation * rotation * scale without further matrix
// products. With scale (2, 1, 1), no rotation and translation (5, 0, 0), the point (1, 0, 0) lands
// on (7, 0, 0).
Matrix4 TRS(const Vector3& t, const Quaternion& r, const Vector3& s) {
    Matrix4 m = glm::mat4_cast(r);
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = Vector4(t, 1.f);
    return m;
}
}  // namespace

// The version goes up before the hook runs, so an override that reads world data gets the new
// placement.
void Transform::Touch() {
    localVersion_ = NextVersion();
    OnPlacementChanged();
}

std::uint64_t Transform::version() const {
    std::uint64_t v = 0;
    // With 3 here and 7 on the parent the result is 7; the next change to either takes a number
    // above both, so the maximum must rise.
    for (const Transform* t = this; t; t = t->parent_) v = std::max(v, t->localVersion_);
    return v;
}

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    Touch();
}

void Transform::SetLocalRotation(const Quaternion& q) {
    // The matrix built from a quaternion is a pure rotation only at unit length; otherwise scale
    // would creep in.
    localRotation_ = glm::normalize(q);
    Touch();
}

void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    Touch();
}

// Read far more often than placements change (every sprite, every frame; every position read):
// kept until a change anywhere up the chain gives the chain a newer version.
Matrix4 Transform::localToWorldMatrix() const {
    const std::uint64_t v = version();
    // A chain that was never touched has version 0, so a separate flag tells whether a matrix has
    // been computed at all.
    if (!worldCached_ || worldVersion_ != v) {
        const Matrix4 local = TRS(localPosition_, localRotation_, localScale_);
        world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        worldVersion_ = v;
        worldCached_ = true;
        inverseCached_ = false;
    }
    return world_;
}

Matrix4 Transform::worldToLocalMatrix() const {
    // Must come before the test below: this call refreshes the world matrix if needed and then
    // marks the inverse as stale.
    const Matrix4& world = localToWorldMatrix();
    if (!inverseCached_) {
        inverse_ = glm::inverse(world);
        inverseCached_ = true;
    }
    return inverse_;
}

Vector3 Transform::position() const {
    if (!parent_) return localPosition_;
    return parent_->TransformPoint(localPosition_);
}

void Transform::SetPosition(const Vector3& p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    Touch();
}

Quaternion Transform::rotation() const {
    Quaternion q = localRotation_;
    for (const Transform* p = parent_; p; p = p->parent_) q = p->localRotation_ * q;
    return q;
}

void Transform::SetRotation(const Quaternion& q) {
    // World rotation is parent * local, so the local part is inverse(parent) * world.
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
    Touch();
}

// Multiplies the scales axis by axis and ignores rotations in between, so it is approximate when a
// rotated child sits under an unevenly scaled parent.
Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (const Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
    return s;
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    return Vector3(localToWorldMatrix() * Vector4(p, 1.f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return Vector3(worldToLocalMatrix() * Vector4(p, 1.f));
}

// The 0 in w leaves out translation. Scale still applies, unlike in TransformDirection, which only
// rotates.
Vector3 Transform::TransformVector(const Vector3& v) const {
    return Vector3(localToWorldMatrix() * Vector4(v, 0.f));
}

// In local space the delta is turned by the world rotation but not scaled: an object turned 90
// degrees about z and moved by (1, 0, 0) goes one world unit along +y.
void Transform::Translate(const Vector3& delta, bool worldSpace) {
    if (worldSpace) SetPosition(position() + delta);
    else SetPosition(position() + TransformDirection(delta));
}

void Transform::Rotate(const Vector3& eulerDegrees, bool worldSpace) {
    const Quaternion r = Euler(eulerDegrees);
    // Multiplying on the left turns about the world axes, on the right (below) about the object's
    // own.
    if (worldSpace) SetRotation(r * rotation());
    else SetLocalRotation(localRotation_ * r);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        Log::Error("Transform child out of bounds: " + std::to_string(index));
        return nullptr;
    }
    return children_[static_cast<std::size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : std::vector<Transform*>{};
    if (parent_) {
        auto it = std::find(list.begin(), list.end(), this);
        return static_cast<int>(it - list.begin());
    }
    if (Scene* s = gameObject()->scene()) {
        const auto& roots = s->roots();
        auto it = std::find(roots.begin(), roots.end(), gameObject());
        return static_cast<int>(it - roots.begin());
    }
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    auto move = [&](auto& list, auto* item) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it == list.end()) return;
        list.erase(it);
        // The index counts places after the item is taken out. Moving A in [A, B, C] to 2 leaves
        // [B, C], then gives [B, C, A]; larger values also end up last.
        const int clamped = std::clamp(index, 0, static_cast<int>(list.size()));
        list.insert(list.begin() + clamped, item);
    };
    if (parent_) {
        move(parent_->children_, this);
        parent_->OnChildrenChanged();
    } else if (Scene* s = gameObject()->scene()) {
        move(s->roots_, gameObject());
    }
    Touch();
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == ancestor) return true;
    }
    return false;
}

// An empty path gives this transform. Each step takes the first child with that name and never
// goes back to try a later one of the same name.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty() && cur) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_) {
            if (c->gameObject()->name() == part) {
                next = c;
                break;
            }
        }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // Would close a loop in the parent chain, and the walks up to the root would never end.
    // IsChildOf counts the object itself, so this also stops self-parenting.
    if (newParent && newParent->IsChildOf(this)) {
        Log::Error("SetParent: cannot parent " + gameObject()->name() + " under its own descendant");
        return;
    }
    if (gameObject()->IsDestroying() && !newParent) return;
    // World values have to be read while the old parent is still linked.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();

    Engine& engine = Engine::Get();
    Transform* oldParent = parent_;
    if (oldParent) {
        auto& list = oldParent->children_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        oldParent->OnChildrenChanged();
    } else {
        engine.RemoveRoot(gameObject());
    }
    parent_ = newParent;
    if (newParent) {
        newParent->children_.push_back(this);
        gameObject()->scene_ = nullptr;  // filled below for the whole subtree
        Scene* scene = newParent->gameObject()->scene();
        // Scene pointers are stored per object, so the whole subtree is visited; a stack replaces
        // recursion.
        std::vector<Transform*> stack{this};
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            t->gameObject()->scene_ = scene;
            for (Transform* c : t->children_) stack.push_back(c);
        }
        newParent->OnChildrenChanged();
    } else {
        // A detached object stays in the scene it was in, and falls back to the active one if it
        // had none.
        Scene* scene = gameObject()->scene();
        engine.SetRootOf(gameObject(), scene ? scene : &engine.activeScene());
    }
    if (worldPositionStays) {
        localPosition_ = newParent ? newParent->InverseTransformPoint(worldPos) : worldPos;
        localRotation_ = glm::normalize(newParent ? glm::inverse(newParent->rotation()) * worldRot : worldRot);
        const Vector3 ps = newParent ? newParent->lossyScale() : Vector3(1);
        // World scale 6 under a parent scale of 2 needs a local 3. A parent scale of 0 can't be
        // undone, so that axis becomes 0 instead of dividing by zero.
        localScale_ = Vector3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                              ps.z != 0 ? worldScale.z / ps.z : 0);
    }
    // Needed even when the local values stay: if this transform's own version were the highest in
    // both the old and new chains, the matrix cached under the old parent would still look
    // current.
    Touch();
    OnParentChanged();
    gameObject()->RefreshActivation();
}

std::unique_ptr<Transform> Transform::CloneTransform() const {
    auto t = std::make_unique<Transform>();
    t->localPosition_ = localPosition_;
    t->localRotation_ = localRotation_;
    t->localScale_ = localScale_;
    return t;
}

void Transform::DetachChildren() {
    // SetParent removes each child from children_, so the loop runs over a copy.
    const auto snapshot = children_;
    for (Transform* c : snapshot) c->SetParent(nullptr, true);
}

}  // namespace engine
