#pragma once
// Settings for everything under an object: alpha multiplies down the tree, and a group that is
// not interactable or does not block raycasts switches that off for all controls and graphics
// below (unless a lower group ignores its parents).
#include <algorithm>

#include "engine/core/Component.h"

namespace engine {

class CanvasGroup : public Component {
public:
    JJ_COPYABLE(CanvasGroup)
    CanvasGroup() = default;

    float alpha() const { return alpha_; }
    void SetAlpha(float a) { alpha_ = std::clamp(a, 0.f, 1.f); }
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // What the groups on obj and above it give: their alpha product, and whether controls there
    // may be used and graphics there may be hit.
    struct State {
        float alpha = 1.f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static State StateAt(const class GameObject* obj);
    // Folds the groups on one object into a state inherited from above; returns false when a
    // group there ignores its parents (the walk upward can stop).
    static bool Apply(const class GameObject* obj, State& state);

private:
    float alpha_ = 1.f;
};

// Clips the graphics under it to its rectangle (drawing and hits): scroll views' viewports.
class RectMask2D : public Component {
public:
    JJ_COPYABLE(RectMask2D)
    RectMask2D() = default;
};

// Lets pointer events hit the graphics a canvas draws; a canvas without an enabled one is
// seen but not touched.
class GraphicRaycaster : public Component {
public:
    JJ_COPYABLE(GraphicRaycaster)
    GraphicRaycaster() = default;
    // Graphics turned away from the camera (their back to the viewer) are not hit.
    bool ignoreReversedGraphics = true;
};

}  // namespace engine
