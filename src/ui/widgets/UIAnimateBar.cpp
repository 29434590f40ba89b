/*
 * Shows a fill amount by scaling the bar and cutting its texture by the same factor, while Update
 * scrolls the texture. Both go through Init, which must record the full uv width before
 * SetFillAmount first changes it.
 */
#include "ui/widgets/UIAnimateBar.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Math.h"
#include "engine/ui/Image.h"

bool UIAnimateBar::Init() {
    if (!m_barUI) return false;
    if (!m_isInit) {
        // Read once only: a later reading would return the already cut width, and each new amount
        // would shrink it further.
        m_initUvRectWidth = m_barUI->uvRect().width;
        m_isInit = true;
    }
    return true;
}

void UIAnimateBar::SetFillAmount(float value) {
    m_fillAmount = engine::Clamp01(value);
    if (!Init()) {
        engine::Log::Warning("UIAnimateBar on " + gameObject()->name() + " has no bar image");
        return;
    }
    engine::Transform* bar = m_barUI->transform();
    engine::Vector3 scale = bar->localScale();
    scale.x = m_fillAmount;
    bar->SetLocalScale(scale);
    engine::Rect uv = m_barUI->uvRect();
    // With a full width of 4 and an amount of 0.5, half the bar shows 2 units of texture.
    uv.width = m_initUvRectWidth * m_fillAmount;
    m_barUI->SetUVRect(uv);
}

void UIAnimateBar::Update() {
    if (!Init()) return;
    engine::Rect uv = m_barUI->uvRect();
    uv.x -= m_speed;
    m_barUI->SetUVRect(uv);
}
