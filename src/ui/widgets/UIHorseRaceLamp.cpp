#include "ui/widgets/UIHorseRaceLamp.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenShortcuts.h"

using namespace engine;

void UIHorseRaceLamp::Start() {
    int k = 0;
    for (Transform* child : transform()->children()) child->SetLocalPosition({0, height * static_cast<float>(k++), 0});
    started_ = true;
    Begin();
}

// The loop waits for Start, so the first turn begins from the stacked places.
void UIHorseRaceLamp::OnEnable() {
    if (started_) Begin();
}

void UIHorseRaceLamp::OnDisable() {
    if (loop_) StopRoutine(loop_);
    loop_ = 0;
}

void UIHorseRaceLamp::Begin() {
    if (loop_) StopRoutine(loop_);
    loop_ = StartRoutine(Loop());
}

Routine UIHorseRaceLamp::Loop() {
    while (true) {
        const auto children = transform()->children();
        const int c = static_cast<int>(children.size());
        // With no children there is nothing to show: the turns still count.
        if (c > 0) {
            // Remainders keep their sign, so the turn before the first (-1) matches no child.
            const int cur = index % c;
            const int prev = (index - 1) % c;
            for (int k = 0; k < c; ++k) {
                Transform* child = children[static_cast<std::size_t>(k)];
                // A move of an earlier turn ends now, so it cannot undo this one.
                Tweens::Kill(child, true);
                if (k == cur) {
                    DOLocalMove(child, {0, 0, 0}, transitionTime);
                } else if (k == prev) {
                    DOLocalMove(child, {0, height, 0}, transitionTime);
                } else {
                    child->SetLocalPosition({0, -height, 0});
                }
            }
        }
        co_await Wait(displayTime);
        ++index;
    }
}
