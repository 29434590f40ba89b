#pragma once
// Letter spacing for a UI text: moves each character sideways by Spacing per step from the
// line's alignment point, so left-aligned lines grow to the right, right-aligned ones to the
// left and centred ones both ways.
#include "engine/ui/Graphic.h"

class UITextSpacing : public engine::BaseMeshEffect {
public:
    UITextSpacing() = default;
    JJ_COPYABLE(UITextSpacing)

    float Spacing = 1.f;

    void Awake() override;
    void ModifyMesh(engine::UIMesh& mesh, const engine::Graphic& graphic) override;

private:
    bool reported_ = false;
};
