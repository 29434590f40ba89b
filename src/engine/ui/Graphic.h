#pragma once
// Base of everything a canvas draws (images, raw images, texts). A graphic makes its mesh in
// its rectangle's local units each time it is drawn; mesh effects on the same object (shadow,
// outline, letter spacing, reveals) then change that mesh, in component order. The canvas
// multiplies in the canvas groups' alpha and the control tint.
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/ui/UIMesh.h"

namespace engine {

class Canvas;
class RectTransform;
class RenderContext;

class Graphic : public Component {
public:
    Color color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    float alpha() const { return color_.a; }
    void SetAlpha(float a) { color_.a = a; }
    // Hit by pointer events (when its canvas has a raycaster and its groups block raycasts).
    bool raycastTarget = true;

    // A colour multiplied over the graphic, faded over `duration` seconds of real time
    // (controls' press and disabled looks). Independent of color(), so tweens and tints mix.
    void CrossFadeColor(const Color& target, float duration);
    Color tint() const;

    RectTransform* rectTransform() const;
    // The nearest enabled canvas on this object or above; nullptr outside any canvas.
    Canvas* canvas() const;

    // The mesh as drawn: the graphic's own geometry, then every enabled mesh effect.
    void BuildMesh(UIMesh& mesh);
    // Hit test of a point in local units; the rectangle by default.
    virtual bool ContainsLocalPoint(Vector2 local) const;
    // Draws through the canvas's world-to-pixels matrix, with the inherited group alpha.
    void Draw(RenderContext& context, const Matrix4& canvasToPixels, float groupAlpha, const Canvas* drawnBy = nullptr);

    void Awake() override;

protected:
    Graphic() = default;
    Graphic(const Graphic&) = default;
    virtual void OnPopulateMesh(UIMesh& mesh) = 0;
    // Local units per texture pixel of sprites (canvas reference pixels per unit over 100).
    float referencePixelsPerUnit() const;
    // The canvas drawing this graphic right now (set during Draw), else the one above it.
    const Canvas* drawingCanvas() const { return drawnBy_ ? drawnBy_ : canvas(); }

private:
    Color color_ = Color::White();
    Color tintFrom_ = Color::White();
    Color tintTo_ = Color::White();
    double tintStart_ = 0;
    float tintDuration_ = 0;
    const Canvas* drawnBy_ = nullptr;
};

// A mesh effect: changes the mesh of the graphic on its object every time it is built.
class BaseMeshEffect : public Component {
public:
    virtual void ModifyMesh(UIMesh& mesh, const Graphic& graphic) = 0;

protected:
    BaseMeshEffect() = default;
    BaseMeshEffect(const BaseMeshEffect&) = default;
};

// A copy of the mesh drawn behind it, offset and in one colour.
class Shadow : public BaseMeshEffect {
public:
    JJ_COPYABLE(Shadow)
    Shadow() = default;
    Color effectColor() const { return effectColor_; }
    void SetEffectColor(const Color& c) { effectColor_ = c; }
    Vector2 effectDistance{1, -1};
    // The copy fades with the graphic's own alpha.
    bool useGraphicAlpha = true;
    void ModifyMesh(UIMesh& mesh, const Graphic& graphic) override;

protected:
    Color effectColor_{0, 0, 0, 0.5f};
};

// Four shadows around the mesh (left-up, right-up, left-down, right-down).
class Outline : public Shadow {
public:
    JJ_COPYABLE(Outline)
    Outline() = default;
    void ModifyMesh(UIMesh& mesh, const Graphic& graphic) override;
};

}  // namespace engine
