#pragma once
// A UI image showing one sprite of an atlas, chosen by a number put into a name template in
// place of "*", or by a name. The task counters show their fruit's picture this way.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"

class UIAtlasFrame : public engine::Component {
public:
    JJ_COPYABLE(UIAtlasFrame)

    std::shared_ptr<engine::SpriteAtlas> atlas;
    std::shared_ptr<engine::Sprite> defaultSprite;
    std::string atlasNameTemplate = "*";
    // Keeps the image's size instead of taking each sprite's own.
    bool lockedSize = false;
    std::int32_t indexMax = 99999;
    std::string frameName;
    bool afterAwake = false;

    std::int32_t index() const { return index_; }
    // Clamped to 0..indexMax, then shown; the clamped value is kept even when the atlas lacks
    // the name.
    void SetIndex(std::int32_t value);
    void SetFrameName(const std::string& name);
    void SetRandomIndex(std::int32_t min, std::int32_t max);
    void SetRandomFrameName();

    void Awake() override { afterAwake = true; }

private:
    void Show(const std::string& name);
    std::int32_t index_ = 0;
};
