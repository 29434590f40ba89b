/*
 * Picks a sprite from an atlas by index, name or chance and puts it on the object's Image. Each
 * way ends in Show, which falls back to defaultSprite when the atlas lacks the name.
 */
#include "ui/widgets/UIAtlasFrame.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "services/MyRandom.h"

namespace {

// Every star is replaced, so "a_*_*" with "7" gives "a_7_7"; a pattern without one comes back
// unchanged.
std::string ReplaceStars(const std::string& pattern, const std::string& with) {
    std::string out;
    for (char c : pattern) {
        if (c == '*') out += with;
        else out += c;
    }
    return out;
}

}  // namespace

void UIAtlasFrame::SetIndex(std::int32_t value) {
    const std::int32_t clamped = std::clamp(value, 0, std::max(0, indexMax));
    const std::string name = ReplaceStars(atlasNameTemplate, std::to_string(clamped));
    Show(name);
    frameName = name;
    // Stored after Show, because its fallback to the default sprite sets index_ to 0.
    index_ = clamped;
}

void UIAtlasFrame::SetFrameName(const std::string& name) {
    Show(name);
    frameName = name;
}

// With neither a match nor a default, the image's sprite is cleared. The native size is taken only
// for a sprite found in the atlas, once Awake has run and unless lockedSize is set; the default
// sprite keeps the current size.
void UIAtlasFrame::Show(const std::string& name) {
    auto* image = gameObject() ? gameObject()->GetComponent<engine::Image>() : nullptr;
    if (!image) engine::Log::Warning("UIAtlasFrame on " + (gameObject() ? gameObject()->name() : std::string("?")) +
                                     " has no Image");
    std::shared_ptr<engine::Sprite> found = atlas && atlas->HasSprite(name) ? atlas->GetSprite(name) : nullptr;
    if (!found && defaultSprite) {
        if (image) image->sprite = defaultSprite;
        index_ = 0;
        return;
    }
    if (!image) return;
    image->sprite = found;
    if (found && afterAwake && !lockedSize) image->SetNativeSize();
}

void UIAtlasFrame::SetRandomIndex(std::int32_t min, std::int32_t max) { SetIndex(VellUtils::MyRandom::Range(min, max)); }

void UIAtlasFrame::SetRandomFrameName() {
    if (!atlas || atlas->spriteCount() == 0) return;
    // The draw is used directly as an index, so it has to stay below the sprite count.
    const int i = VellUtils::MyRandom::Range(0, static_cast<int>(atlas->spriteCount()));
    std::string name = atlas->sprites()[static_cast<std::size_t>(i)]->name();
    constexpr std::string_view kClone = "(Clone)";
    // Cuts the suffix so that the lookup uses the plain name: "Apple(Clone)" is searched as
    // "Apple".
    if (name.size() >= kClone.size() && name.compare(name.size() - kClone.size(), kClone.size(), kClone) == 0)
        name.erase(name.size() - kClone.size());
    SetFrameName(name);
}
