#pragma once
#include "engine/physics/Collider2D.h"

namespace engine {

class BoxCollider2D final : public Collider2D {
public:
    BoxCollider2D() = default;
    BoxCollider2D(const BoxCollider2D&) = default;
    JJ_COPYABLE(BoxCollider2D)

    // Full width and height in the object's own units, centred on the offset.
    Vector2 size() const { return size_; }
    void SetSize(Vector2 size);

protected:
    void CollectShapes(detail::ShapeList& out) const override;

private:
    Vector2 size_{1, 1};
};

}  // namespace engine
