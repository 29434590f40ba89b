#pragma once
// A window's in- and out-animation.
class IUIWindowAnimate {
public:
    virtual ~IUIWindowAnimate() = default;
    virtual void AnimateEnter() = 0;
    virtual void AnimateExit() = 0;
};
