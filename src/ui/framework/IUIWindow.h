#pragma once
// The shape every window of the game follows: Open shows it and fills it, Close starts its
// out-animation.
class IUIWindow {
public:
    virtual ~IUIWindow() = default;
    virtual void Open() = 0;
    virtual void Close() = 0;
    virtual void Refresh() = 0;
};
