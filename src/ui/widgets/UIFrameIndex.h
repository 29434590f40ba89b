#pragma once
// An image showing one sprite of a list by number (the on/off look of a button, a switched
// child's look).
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "ui/framework/IUIIndex.h"

namespace engine {
class Image;
}

class UIFrameIndex : public engine::Component, public IUIIndex {
public:
    std::vector<std::shared_ptr<engine::Sprite>> sprites;
    // Keeps the image's size instead of taking each sprite's own.
    bool lockedSize = false;
    // The image on this object when none is set.
    engine::Ref<engine::Image> targetImage;

    int index() const override { return index_; }
    // Clamped to the sprite list; an empty entry leaves the image as it is.
    void SetIndex(int value) override;

private:
    int index_ = 0;
};
