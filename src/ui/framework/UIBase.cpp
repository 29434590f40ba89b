/*
 * Ties a window's Init and Close to the UIPopAnimate on its own object; by default, without one,
 * Init only refreshes and Close does nothing.
 */
#include "ui/framework/UIBase.h"

#include "engine/core/GameObject.h"
#include "ui/framework/UIPopAnimate.h"

void UIBase::Close() { AnimateExit(); }

void UIBase::AnimateEnter() {
    if (auto* pop = gameObject()->GetComponent<UIPopAnimate>()) pop->OnPlayAnimationIn();
}

void UIBase::AnimateExit() {
    if (auto* pop = gameObject()->GetComponent<UIPopAnimate>()) pop->OnPlayAnimationOut();
}

void UIBase::Init() {
    Refresh();
    AnimateEnter();
}
