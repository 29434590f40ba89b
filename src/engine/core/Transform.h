#pragma once
// Placement of a GameObject: local position, rotation and scale under an ordered parent/child tree.
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class Scene;

class Transform : public Component {
public:
    Transform() = default;

    // ---- local placement ----
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p);
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q);
    Vector3 localEulerAngles() const { return EulerAngles(localRotation_); }
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Euler(degrees)); }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s);

    // ---- world placement ----
    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 eulerAngles() const { return EulerAngles(rotation()); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(Euler(degrees)); }
    Vector3 lossyScale() const;
    Matrix4 localToWorldMatrix() const;
    Matrix4 worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return glm::inverse(rotation()) * d; }
    Vector3 TransformVector(const Vector3& v) const;
    Vector3 right() const { return rotation() * Vector3(1, 0, 0); }
    Vector3 up() const { return rotation() * Vector3(0, 1, 0); }
    Vector3 forward() const { return rotation() * Vector3(0, 0, 1); }
    void Translate(const Vector3& delta, bool worldSpace = false);
    void Rotate(const Vector3& eulerDegrees, bool worldSpace = false);

    // ---- hierarchy ----
    Transform* parent() const { return parent_; }
    // Keeps the world placement when worldPositionStays, else keeps the local one.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    Transform* root() const;
    bool IsChildOf(const Transform* ancestor) const;  // true for itself too
    // A child by name, or a path of names ("Panel/btnNext"); direct children only per step.
    Transform* Find(std::string_view path) const;
    void DetachChildren();

    // Bumped on every change of this transform or an ancestor; lets readers cache world data.
    std::uint64_t version() const;

    // A fresh transform of the same kind carrying this one's own settings (not its hierarchy);
    // subclasses with more settings override it.
    virtual std::unique_ptr<Transform> CloneTransform() const;

protected:
    // Subclasses (layout rectangles) hear of changes to the hierarchy.
    virtual void OnParentChanged() {}
    virtual void OnChildrenChanged() {}
    virtual void OnPlacementChanged() {}

private:
    friend class GameObject;
    friend class Scene;
    friend class Engine;
    void Touch();

    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    std::uint64_t localVersion_ = 0;
};

}  // namespace engine
