#pragma once
// Base of components that draw in the world (sprites, particles, trails): sorting order,
// material, and registration with the render system while active and enabled.
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Renderable.h"

namespace engine {

// Renderers tell the input system what is drawn on top, so taps pick the visible object.
class Renderer : public Component, public IRenderable, public PickingOrder {
public:
    ~Renderer() override;
    void OnEnable() override;
    void OnDisable() override;

    int sortingOrder = 0;
    // Shared between renderers; nullptr draws with the default (alpha blend, white).
    std::shared_ptr<Material> sharedMaterial;
    // This renderer's own material (copied from the shared one on first use).
    Material& material();
    BlendMode blendMode() const { return sharedMaterial ? sharedMaterial->blend : BlendMode::Alpha; }
    Color materialColor() const { return sharedMaterial ? sharedMaterial->color : Color::White(); }
    bool isVisible() const { return registered_; }

    int renderSortingOrder() const override { return sortingOrder; }
    int SortingOrderForPicking() const override { return sortingOrder; }
    int renderLayer() const override;
    Vector3 renderPosition() const override;

protected:
    Renderer() = default;
    Renderer(const Renderer& other)
        : Component(other), IRenderable(other), PickingOrder(other), sortingOrder(other.sortingOrder),
          sharedMaterial(other.sharedMaterial) {}  // a copy makes its own material again on first use

private:
    bool registered_ = false;
    bool ownMaterial_ = false;
};

}  // namespace engine
