#pragma once
// What a window offers when it is opened by Init rather than Open.
class IUIBase {
public:
    virtual ~IUIBase() = default;
    virtual void Init() = 0;
    virtual void Close() = 0;
    virtual void Refresh() = 0;
};
