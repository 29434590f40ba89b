/*
 * Eases a shown value towards the target and draws both through two fill images, while a separate
 * phase drives the background.
 */
#include "ui/widgets/UIProgressAmount.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"

void UIProgressAmount::Start() {
    if (imageTop) imageTop->SetColor(colorHeal);
    shown_ = progress;
    ApplyBar();
}

void UIProgressAmount::ApplyBar() {
    if (imageBottom) {
        imageBottom->SetFillAmount(std::max(progress, shown_));
        imageBottom->SetColor(progress >= shown_ ? colorIncrease : colorReduce);
    }
    if (imageTop) imageTop->SetFillAmount(std::min(progress, shown_));
}

void UIProgressAmount::Update() {
    const float dt = engine::Time::deltaTime();
    // Within 0.01 the value snaps, as easing alone only creeps closer; the cap at 1 keeps a long
    // frame from overshooting.
    if (std::fabs(progress - shown_) >= 0.01f)
        shown_ += (progress - shown_) * std::min(1.f, 2.f * dt);
    else
        shown_ = progress;
    ApplyBar();

    if (!imageBg) return;
    if (progress <= dangerRange) {
        dangerTime_ += 2.f * dt;
        const float t = dangerTime_ - std::floor(dangerTime_);
        // A triangle wave: phase 0.25 blends by 0.5, 0.5 gives the full danger colour and 0.75 is
        // back at 0.5.
        imageBg->SetColor(engine::Color::Lerp(colorBg, colorDanger, 2.f * std::min(t, 1.f - t)));
    } else {
        imageBg->SetColor(engine::Color::Lerp(imageBg->color(), colorBg, 10.f * dt));
    }
}
