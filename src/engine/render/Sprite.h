#pragma once
// A region of a texture with a pivot and a pixels-per-unit scale: what sprite renderers and UI
// images draw.
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/Math.h"
#include "engine/render/Texture.h"

namespace engine {

class Sprite {
public:
    // rect: pixels from the texture's top-left corner; pivot: normalised from the bottom-left;
    // border (9-slice): left, bottom, right, top in pixels. Returns nullptr (and logs) for a
    // missing texture or a rect outside it.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect,
                                          Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.f,
                                          Vector4 border = {0, 0, 0, 0}, std::string name = {});
    // The whole texture as one sprite.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, float pixelsPerUnit = 100.f);

    // "atlas/<Name>/<sprite>" finds a sprite of an atlas; any other path loads a plain image
    // as one sprite (pivot at the centre, 100 pixels per unit). nullptr and a log line if absent.
    static std::shared_ptr<Sprite> Load(std::string_view path);

    const std::string& name() const { return name_; }
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    const Rect& rect() const { return rect_; }
    Vector2 pivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    Vector4 border() const { return border_; }
    bool hasBorder() const { return border_.x > 0 || border_.y > 0 || border_.z > 0 || border_.w > 0; }
    // Natural size in world units (rect / pixelsPerUnit).
    Vector2 size() const { return {rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_}; }
    // Local bounds in world units relative to the pivot: min corner and size.
    Rect localBounds() const {
        const Vector2 s = size();
        return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
    }
    // Texture coordinates of the rect (0..1, v down from the top).
    Rect uvRect() const;

private:
    Sprite() = default;
    std::shared_ptr<Texture> texture_;
    Rect rect_;
    Vector2 pivot_{0.5f, 0.5f};
    float pixelsPerUnit_ = 100.f;
    Vector4 border_{0, 0, 0, 0};
    std::string name_;
};

}  // namespace engine
