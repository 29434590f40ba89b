/*
 * Eases a shown value towards progress and draws the gap between the two with a second layer.
 * Setting progress starts the animation, and ForceSetProgress skips it by moving both values
 * together.
 */
#include "ui/widgets/UIAmountLerpBar.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"

void UIAmountLerpBar::Awake() {
    // Otherwise shown_ stays at 0 and Update fills the bar up to progress.
    if (!startFillAnimate) ForceSetProgress(1.f);
}

void UIAmountLerpBar::ForceSetProgress(float value) {
    progress = value;
    shown_ = value;
    if (mColorBar1) mColorBar1->SetFillAmount(value);
    if (mColorBar2) mColorBar2->SetFillAmount(value);
}

void UIAmountLerpBar::OnValidate() {
    if (mColorBar2) mColorBar2->SetColor(baseColor);
    ForceSetProgress(progress);
}

void UIAmountLerpBar::Show(engine::Image* image, const engine::Color& color, float amount) const {
    if (!image) return;
    image->SetColor(color);
    image->SetFillAmount(amount);
}

void UIAmountLerpBar::Update() {
    // Covers a share of the remaining gap: at speed 2 and a 0.02 s frame, 4 %, so a drop from 1 to
    // 0.5 first shows 0.98. The cap of 1 stops a long frame from overshooting.
    shown_ += (progress - shown_) * std::min(1.f, lerpSpeed * engine::Time::deltaTime());
    if (shown_ < progress) {
        Show(mColorBar1.Get(), healColor, progress);
        Show(mColorBar2.Get(), baseColor, shown_);
    } else {
        Show(mColorBar1.Get(), damageColor, shown_);
        Show(mColorBar2.Get(), baseColor, progress);
    }
}
