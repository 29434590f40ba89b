#pragma once
// Draws a sprite at its object's transform: tint colour (with alpha), flips, sorting order;
// Sliced mode stretches a bordered sprite to `size` keeping its corners.
#include <memory>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteRenderer : public Renderer {
public:
    JJ_COPYABLE(SpriteRenderer)
    enum class DrawMode { Simple, Sliced };

    SpriteRenderer() = default;
    explicit SpriteRenderer(std::shared_ptr<Sprite> s) : sprite(std::move(s)) {}

    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    DrawMode drawMode = DrawMode::Simple;
    Vector2 size{1, 1};  // world units, Sliced mode

    // World-space bounds (axis-aligned box of the drawn quad); empty without a sprite.
    Rect bounds() const;

    void Render(RenderContext& context) override;
};

}  // namespace engine
