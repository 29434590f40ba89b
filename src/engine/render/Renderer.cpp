/*
 * Joins a component to the render system when it is enabled and takes it out when it is disabled
 * or destroyed, with registered_ telling the destructor whether there is still work to do.
 */
#include "engine/render/Renderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"

namespace engine {

Renderer::~Renderer() {
    if (registered_) {
        if (RenderSystem* rs = RenderSystem::Find()) rs->Unregister(this);
    }
}

void Renderer::OnEnable() {
    RenderSystem::Get().Register(this);
    registered_ = true;
}

void Renderer::OnDisable() {
    if (RenderSystem* rs = RenderSystem::Find()) rs->Unregister(this);
    registered_ = false;
}

Material& Renderer::material() {
    // Changes through the returned reference must not reach renderers that share the old material,
    // hence one copy, then reused.
    if (!ownMaterial_ || !sharedMaterial) {
        sharedMaterial = sharedMaterial ? std::make_shared<Material>(*sharedMaterial) : std::make_shared<Material>();
        sharedMaterial->name += " (Instance)";
        ownMaterial_ = true;
    }
    return *sharedMaterial;
}

int Renderer::renderLayer() const { return gameObject() ? gameObject()->layer : 0; }

Vector3 Renderer::renderPosition() const { return transform() ? transform()->position() : Vector3(0); }

}  // namespace engine
