#pragma once
// Draws a sprite (or a plain colour without one) in its rectangle: Simple (stretched, or fitted
// with preserveAspect), Sliced (9-slice by the sprite's border, corners kept at their size) or
// Filled (a part of it by fillAmount: horizontal, vertical, or radial around a corner, an edge's
// middle or the centre).
#include <memory>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
public:
    JJ_COPYABLE(Image)
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    // fillOrigin values by method.
    enum OriginHorizontal { Left = 0, Right = 1 };
    enum OriginVertical { Bottom = 0, Top = 1 };
    enum Origin90 { BottomLeft = 0, TopLeft = 1, TopRight = 2, BottomRight = 3 };
    enum Origin180 { Bottom180 = 0, Left180 = 1, Top180 = 2, Right180 = 3 };
    enum Origin360 { Bottom360 = 0, Right360 = 1, Top360 = 2, Left360 = 3 };

    Image() = default;
    explicit Image(std::shared_ptr<Sprite> s) : sprite(std::move(s)) {}

    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    bool preserveAspect = false;
    // Sliced: draw the middle part.
    bool fillCenter = true;
    // Sliced: border size multiplier (2 draws the corners half as large).
    float pixelsPerUnitMultiplier = 1.f;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;

    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float v);

    // The sprite's size in canvas units (its pixels at 100 pixels per unit).
    Vector2 nativeSize() const;
    // Sizes the rectangle to the sprite (anchors brought together).
    void SetNativeSize();

protected:
    void OnPopulateMesh(UIMesh& mesh) override;

private:
    Rect DrawingRect() const;
    void AddSliced(UIMesh& mesh, const Rect& r) const;
    void AddFilled(UIMesh& mesh, const Rect& r) const;
    float fillAmount_ = 1.f;
};

// Draws a texture with a uv rectangle (normalised, origin bottom-left). A rectangle beyond 0..1
// repeats the texture (scrolling bars).
class RawImage : public Graphic {
public:
    JJ_COPYABLE(RawImage)
    RawImage() = default;
    explicit RawImage(std::shared_ptr<Texture> t) : texture(std::move(t)) {}

    std::shared_ptr<Texture> texture;
    Rect uvRect() const { return uvRect_; }
    void SetUVRect(const Rect& r) { uvRect_ = r; }
    void SetNativeSize();

protected:
    void OnPopulateMesh(UIMesh& mesh) override;

private:
    Rect uvRect_{0, 0, 1, 1};
};

}  // namespace engine
