/*
 * Turns a number or a name into an atlas sprite and hands it to the object's renderer. SetIndex
 * builds a name from the template, SetFrameName takes one as given, and both pass it to
 * ResetImageSprite before recording it. The recorded name is the one asked for, even when the
 * default sprite is shown instead.
 */
#include "behaviours/BhvAtlasFrame.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "services/MyRandom.h"

using engine::SpriteRenderer;

namespace {

// Every star is replaced, so "a*_*" with 7 becomes "a7_7".
std::string ReplaceStars(const std::string& pattern, const std::string& with) {
    std::string out;
    out.reserve(pattern.size() + with.size());
    for (char c : pattern) {
        if (c == '*') out += with;
        else out += c;
    }
    return out;
}

std::string WithoutCloneSuffix(std::string name) {
    constexpr std::string_view kClone = "(Clone)";
    for (auto pos = name.find(kClone); pos != std::string::npos; pos = name.find(kClone)) name.erase(pos, kClone.size());
    return name;
}

}  // namespace

std::string BhvAtlasFrame::GetNameFromTemplate(std::int32_t value) const {
    return ReplaceStars(atlasNameTemplate, std::to_string(value));
}

void BhvAtlasFrame::SetIndex(std::int32_t value) {
    // std::clamp needs its low bound not above its high one, so a negative indexMax counts as 0.
    const std::int32_t clamped = std::clamp(value, 0, std::max(0, indexMax));
    const std::string name = GetNameFromTemplate(clamped);
    ResetImageSprite(name);
    _frameName = name;
    // Written after ResetImageSprite, which zeroes _index on its fallback, so the index asked for
    // survives a missing sprite.
    _index = clamped;
}

void BhvAtlasFrame::SetFrameName(const std::string& name) {
    ResetImageSprite(name);
    _frameName = name;
}

std::string BhvAtlasFrame::ResetImageSprite(const std::string& name) {
    auto* renderer = gameObject() ? gameObject()->GetComponent<SpriteRenderer>() : nullptr;
    if (!renderer) engine::Log::Warning("BhvAtlasFrame on " + (gameObject() ? gameObject()->name() : std::string("?")) +
                                        " has no SpriteRenderer");
    std::shared_ptr<engine::Sprite> found = atlas && atlas->HasSprite(name) ? atlas->GetSprite(name) : nullptr;
    if (!found && defaultSprite) {
        if (renderer) renderer->sprite = defaultSprite;
        _index = 0;
        return defaultSprite->name();
    }
    // Without a default sprite, a missing name clears the renderer's sprite.
    if (renderer) renderer->sprite = found;
    return name;
}

void BhvAtlasFrame::SetRandomIndex(std::int32_t min, std::int32_t max) { SetIndex(VellUtils::MyRandom::Range(min, max)); }

void BhvAtlasFrame::SetRandomFrameName() {
    if (!atlas || atlas->spriteCount() == 0) return;
    const int i = VellUtils::MyRandom::Range(0, static_cast<int>(atlas->spriteCount()));
    // The suffix is cut so that the atlas lookup gets the bare name.
    const std::string name = WithoutCloneSuffix(atlas->sprites()[static_cast<std::size_t>(i)]->name());
    SetFrameName(name);
}
