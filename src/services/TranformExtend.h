#pragma once
// Helpers on a scene object's placement node and its children.
#include "engine/core/Transform.h"

namespace VellUtils {

class TranformExtend {
public:
    // Every child destroyed at the end of the frame.
    static void DestroyChildren(engine::Transform* transform);
    // Every child destroyed at once, last child first.
    static void DestroyChildrenImmediate(engine::Transform* transform);
    static engine::Transform* GetFirstChild(const engine::Transform* transform);
    static engine::Transform* GetLastChild(const engine::Transform* transform);
    // Children reordered by name (byte-wise text order), descending when reverse; equal names
    // keep their order.
    static void SortChildrenByName(engine::Transform* transform, bool reverse = false);
};

}  // namespace VellUtils
