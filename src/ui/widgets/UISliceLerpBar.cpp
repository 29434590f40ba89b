/*
 * Eases a shown value towards progress and divides the two between a pair of sliced bars.
 * ForceSetProgress sets both values together, so no trail is left.
 */
#include "ui/widgets/UISliceLerpBar.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "ui/widgets/UISlicedProgressBar.h"

namespace {

engine::Image* ImageOf(UISlicedProgressBar* bar) {
    return bar ? bar->gameObject()->GetComponent<engine::Image>() : nullptr;
}

void Show(UISlicedProgressBar* bar, engine::Image* image, const engine::Color& color, float amount) {
    if (image) image->SetColor(color);
    if (bar) bar->SetProgress(amount);
}

}  // namespace

void UISliceLerpBar::FindImages() {
    mImageBar1 = ImageOf(mBar1.Get());
    mImageBar2 = ImageOf(mBar2.Get());
}

void UISliceLerpBar::Awake() {
    FindImages();
    // With startFillAnimate set, shown_ keeps its initial 0 and Update fills the bar from there.
    if (!startFillAnimate) ForceSetProgress(1.f);
}

void UISliceLerpBar::ForceSetProgress(float value) {
    progress = value;
    shown_ = value;
    if (mBar1) mBar1->SetProgress(value);
    if (mBar2) mBar2->SetProgress(value);
}

void UISliceLerpBar::OnValidate() {
    FindImages();
    if (mImageBar2) mImageBar2->SetColor(baseColor);
    ForceSetProgress(progress);
}

void UISliceLerpBar::Update() {
    // The cap at 1 keeps a long frame from carrying the value past progress.
    shown_ += (progress - shown_) * std::min(1.f, lerpSpeed * engine::Time::deltaTime());
    if (shown_ < progress) {
        // Rising from 0.4 to 0.8, the trailing bar stands at 0.8 at once while the front one
        // climbs from 0.4.
        Show(mBar1.Get(), mImageBar1.Get(), increseColor, progress);
        Show(mBar2.Get(), mImageBar2.Get(), baseColor, shown_);
    } else {
        Show(mBar1.Get(), mImageBar1.Get(), decreaseColor, shown_);
        Show(mBar2.Get(), mImageBar2.Get(), baseColor, progress);
    }
}
