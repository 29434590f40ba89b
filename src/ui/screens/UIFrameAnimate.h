#pragma once
// Plays named lists of sprites on the image of its object, one frame every `speed` seconds,
// always looping. Screens pick the animation by index or by name.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"

namespace engine {
class Image;
}

struct AniData {
    std::string name;
    std::vector<std::shared_ptr<engine::Sprite>> sprites;
    // Seconds per frame.
    float speed = 1.f;
    // Kept for scene data; every animation loops.
    bool loop = true;

    JJ_FIELDS(AniData, name, sprites, speed, loop)
};

class UIFrameAnimate : public engine::Component {
public:
    JJ_COPYABLE(UIFrameAnimate)

    std::vector<AniData> aniDataList;
    float timer = 0.f;
    std::int32_t curFrameIndex = 0;

    // The animation playing; nullptr until one is chosen (or when the list no longer holds it).
    const AniData* curAniData() const;

    std::int32_t aniIndex() const { return aniIndex_; }
    // Chooses the animation when the index differs from the current one.
    void SetAniIndex(std::int32_t index);
    const std::string& aniName() const { return aniName_; }
    // Chooses the first animation of that name when the name differs.
    void SetAniName(const std::string& name) { SetAnimation(name); }

    // Clamps the index to the list, makes that entry current and shows the current frame; the
    // frame counter carries on.
    void SetAnimation(std::int32_t index);
    void SetAnimation(const std::string& name);

    void Awake() override;
    void Update() override;

private:
    void ShowFrame();

    engine::Ref<engine::Image> image_;
    std::int32_t aniIndex_ = 0;
    std::string aniName_;
    bool chosen_ = false;
    bool warnedUnchosen_ = false;
};
