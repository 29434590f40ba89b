/*
 * Picks the image's colour by the parity of a counter. Awake finds the image, and Start saves its
 * colour before Update first overwrites it.
 */
#include "behaviours/BhvColorAllInOne.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

void BhvColorAllInOne::Awake() {
    img = gameObject()->GetComponent<engine::Image>();
    if (!img) engine::Log::Warning("BhvColorAllInOne on " + gameObject()->name() + " has no Image");
}

void BhvColorAllInOne::Start() {
    if (img) mColorInit = img->color();
}

void BhvColorAllInOne::Update() {
    if (!isEnable || !img) return;
    currValue += engine::Time::deltaTime();
    if (currValue > interval) {
        // Zeroing drops the overshoot, so a phase can last slightly longer than interval.
        currValue = 0.f;
        ++mIndex;
    }
    img->SetColor(mIndex % 2 != 0 ? mColorInit : colorGlow);
}

void BhvColorAllInOne::Reset() {
    if (img) img->SetColor(mColorInit);
}
