#pragma once
// A window base for windows that want the usual shape: Init fills the content (Refresh) and
// plays the popup's in-animation, Close plays its out-animation. Each step can be overridden.
#include "engine/core/Component.h"

class UIBase : public engine::Component {
public:
    // AnimateExit.
    virtual void Close();
    // Fills the window's content; nothing by default.
    virtual void Refresh() {}

protected:
    UIBase() = default;
    UIBase(const UIBase&) = default;

    // The in-animation of the object's UIPopAnimate, if it has one.
    virtual void AnimateEnter();
    // The out-animation of the object's UIPopAnimate, if it has one.
    virtual void AnimateExit();
    // Refresh, then AnimateEnter.
    virtual void Init();
};
