#pragma once
// A textured bar that scrolls its texture while it shows a fill amount: the bar is scaled along
// x to the amount and its texture cut to the same share, so the pattern is not squeezed.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class RawImage;
}

class UIAnimateBar : public engine::Component {
public:
    engine::Ref<engine::RawImage> m_barUI;
    // Texture scroll per frame, in uv units.
    float m_speed = 0.f;
    float m_fillAmount = 1.f;
    // The raw image's uv width when first used.
    float m_initUvRectWidth = 1.f;
    bool m_isInit = false;

    float FillAmount() const { return m_fillAmount; }
    // Clamped to 0..1.
    void SetFillAmount(float value);

    void Update() override;

private:
    bool Init();
};
