#pragma once
// The render system's extension point: anything that draws registers an IRenderable with
// RenderSystem. Each frame the system draws, for every camera, the World queue sorted by
// sorting order (then farther before nearer, then first registered first), and after all
// cameras the Overlay queue (UI canvases) sorted by sorting order, in target pixels.
//
// A UI canvas, for example, derives from IRenderable, returns RenderQueue::Overlay and its
// sorting order, calls RenderSystem::Get().Register(this) when enabled and Unregister when
// disabled or destroyed, and in Render draws with RenderContext::DrawQuad / DrawTriangles /
// DrawSliced (positions in target pixels, Screen::width() x Screen::height(), top-left origin),
// PushClip/PopClip for masks, vertex colours for colour and alpha.
#include <cstdint>

#include "engine/math/Math.h"

namespace engine {

class RenderContext;
class Camera;

enum class RenderQueue { World, Overlay };

class IRenderable {
public:
    virtual ~IRenderable() = default;
    virtual RenderQueue renderQueue() const { return RenderQueue::World; }
    virtual int renderSortingOrder() const = 0;
    // Object layer (0..31) matched against the camera's culling mask (World queue only).
    virtual int renderLayer() const { return 0; }
    // World position of what is drawn: its distance along the camera's forward orders equal
    // sorting orders (farther first) and is tested against the clip planes.
    virtual Vector3 renderPosition() const { return {0, 0, 0}; }
    // Called once per camera (World) or once per frame (Overlay).
    virtual void Render(RenderContext& context) = 0;
};

// Drawn components (sprites) tell taps which collider lies on top: the input system asks the
// tapped objects for this, so it stays beside what draws rather than in the input folder.
class PickingOrder {
public:
    virtual ~PickingOrder() = default;
    virtual int SortingOrderForPicking() const = 0;
};

}  // namespace engine
