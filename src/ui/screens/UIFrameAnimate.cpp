/*
 * Steps through the chosen sprite list on a timer and writes the current sprite to the image found
 * in Awake. Choosing by name ends in the overload that takes an index, which sets index, flag and
 * name together and redraws. Update then advances one counter shared by all animations, and
 * ShowFrame fits it to the sprite count only when drawing.
 */
#include "ui/screens/UIFrameAnimate.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"

using namespace engine;

// The range is checked on each call because the list is public and may shrink after a choice. The
// pointer leads into that list, so it must not be kept across changes to it.
const AniData* UIFrameAnimate::curAniData() const {
    if (!chosen_ || aniIndex_ < 0 || aniIndex_ >= static_cast<std::int32_t>(aniDataList.size())) return nullptr;
    return &aniDataList[static_cast<std::size_t>(aniIndex_)];
}

void UIFrameAnimate::Awake() {
    image_ = gameObject()->GetComponent<Image>();
    if (!image_) Log::Warning("UIFrameAnimate on " + name() + " has no image to show its frames");
}

void UIFrameAnimate::SetAniIndex(std::int32_t index) {
    // Nothing chosen yet counts as a change, so the first entry can be chosen by its index.
    if (index != aniIndex_ || !chosen_) SetAnimation(index);
}

void UIFrameAnimate::SetAnimation(std::int32_t index) {
    if (aniDataList.empty()) {
        Log::Warning("UIFrameAnimate on " + name() + ": no animations to choose from");
        return;
    }
    aniIndex_ = std::clamp<std::int32_t>(index, 0, static_cast<std::int32_t>(aniDataList.size()) - 1);
    chosen_ = true;
    aniName_ = aniDataList[static_cast<std::size_t>(aniIndex_)].name;
    ShowFrame();
}

void UIFrameAnimate::SetAnimation(const std::string& name) {
    if (name == aniName_ && chosen_) return;
    aniName_ = name;
    for (std::size_t i = 0; i < aniDataList.size(); ++i) {
        if (aniDataList[i].name != name) continue;
        if (static_cast<std::int32_t>(i) != aniIndex_ || !chosen_) SetAnimation(static_cast<std::int32_t>(i));
        return;
    }
    Log::Warning("UIFrameAnimate on " + this->name() + ": no animation named \"" + name + "\"");
}

void UIFrameAnimate::Update() {
    const AniData* ani = curAniData();
    if (!ani) {
        if (!warnedUnchosen_) Log::Warning("UIFrameAnimate on " + name() + ": no animation chosen");
        warnedUnchosen_ = true;
        return;
    }
    timer += Time::deltaTime();
    if (timer < ani->speed) return;
    // Reset rather than reduced, so one Update moves at most one frame: at speed 0.1 a delta of
    // 0.35 still advances by one.
    timer = 0.f;
    // Wraps instead of overflowing on a frame counter left running for ages.
    curFrameIndex = curFrameIndex == INT32_MAX ? 0 : curFrameIndex + 1;
    ShowFrame();
}

void UIFrameAnimate::ShowFrame() {
    const AniData* ani = curAniData();
    if (!ani || ani->sprites.empty() || !image_) return;
    const auto count = static_cast<std::int32_t>(ani->sprites.size());
    // The second modulo keeps a negative counter in range: with 4 sprites, -1 shows sprite 3 and 9
    // shows sprite 1.
    const std::int32_t frame = ((curFrameIndex % count) + count) % count;
    image_->sprite = ani->sprites[static_cast<std::size_t>(frame)];
}
