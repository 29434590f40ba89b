#pragma once
// Shows one sprite of an atlas on the object's sprite renderer, chosen by a number (put into a
// name template in place of "*") or by a name. Fruits show their kind's picture this way.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"

class BhvAtlasFrame : public engine::Component {
public:
    JJ_COPYABLE(BhvAtlasFrame)

    // Kept for scene data; nothing reads it.
    enum class E_IndexMode : std::int32_t { Index = 0, FrameName = 1 };

    std::shared_ptr<engine::SpriteAtlas> atlas;
    // Shown when a name is missing from the atlas.
    std::shared_ptr<engine::Sprite> defaultSprite;
    std::string atlasNameTemplate = "*";
    E_IndexMode indexMode = E_IndexMode::Index;
    std::int32_t indexMax = 99999;

    std::int32_t index() const { return _index; }
    // Clamped to 0..indexMax; shows the template's sprite for it.
    void SetIndex(std::int32_t value);
    const std::string& frameName() const { return _frameName; }
    void SetFrameName(const std::string& name);

    std::string GetNameFromTemplate(std::int32_t value) const;
    // Shows the sprite of that name; returns the name of the sprite shown (the default sprite's
    // when the atlas has no such sprite).
    std::string ResetImageSprite(const std::string& name);
    // index = a uniform integer in [min, max).
    void SetRandomIndex(std::int32_t min, std::int32_t max);
    // Shows a sprite of the atlas picked at random.
    void SetRandomFrameName();

protected:
    std::int32_t _index = 0;
    std::string _frameName;
};
