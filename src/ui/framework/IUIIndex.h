#pragma once
// A widget that shows one of several looks by number (colours, frames, children).
class IUIIndex {
public:
    virtual ~IUIIndex() = default;
    virtual int index() const = 0;
    virtual void SetIndex(int value) = 0;
};
