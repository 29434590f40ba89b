/*
 * SetIndex limits the number to the list and puts that sprite on the image, logging a warning when
 * the list or the image is missing.
 */
#include "ui/widgets/UIFrameIndex.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"

void UIFrameIndex::SetIndex(int value) {
    const int last = std::max(0, static_cast<int>(sprites.size()) - 1);
    const int clamped = std::clamp(value, 0, last);
    engine::Image* image = targetImage ? targetImage.Get() : gameObject()->GetComponent<engine::Image>();
    if (sprites.empty()) {
        engine::Log::Warning("UIFrameIndex on " + gameObject()->name() + " has no sprites");
    } else if (!image) {
        engine::Log::Warning("UIFrameIndex on " + gameObject()->name() + " has no Image");
    } else if (const auto& s = sprites[static_cast<std::size_t>(clamped)]) {
        image->sprite = s;
        if (!lockedSize) image->SetNativeSize();
    }
    // Stored even when nothing could be drawn, so index() gives the clamped number, not proof of a
    // shown sprite.
    index_ = clamped;
}
