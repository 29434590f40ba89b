#pragma once
// How a renderer's pixels are combined: a tint and a blend mode, shared by renderers that use
// the same material. Renderer::material() gives a renderer its own copy on first use.
#include <memory>
#include <string>

#include "engine/math/Math.h"
#include "engine/render/RenderBackend.h"

namespace engine {

struct Material {
    std::string name = "Default";
    Color color = Color::White();
    BlendMode blend = BlendMode::Alpha;

    static std::shared_ptr<Material> Make(std::string name, BlendMode blend = BlendMode::Alpha,
                                          Color color = Color::White()) {
        auto m = std::make_shared<Material>();
        m->name = std::move(name);
        m->blend = blend;
        m->color = color;
        return m;
    }
};

}  // namespace engine
