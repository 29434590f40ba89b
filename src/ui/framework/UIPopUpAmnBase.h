#pragma once
// Base of the popup motion components: hooks run after a popup has opened or closed. Nothing in
// the game uses them yet; they do nothing.
#include "engine/core/Component.h"

class UIPopUpAmnBase : public engine::Component {
public:
    JJ_COPYABLE(UIPopUpAmnBase)
    UIPopUpAmnBase() = default;
    virtual void OpenAfter() {}
    virtual void CloseAfter() {}
};
