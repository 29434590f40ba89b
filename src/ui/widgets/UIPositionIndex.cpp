/*
 * Moves a target transform to one of a list of local positions.
 */
#include "ui/widgets/UIPositionIndex.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

UIPositionIndex::UIPositionIndex(const UIPositionIndex& other)
    : Component(other), postions(other.postions), index_(other.index_) {
    // Rebase needs the source's object as well as its reference, which a memberwise copy would not
    // pass on.
    targetTransform.Rebase(other.targetTransform, other.gameObject());
}

void UIPositionIndex::SetIndex(int value) {
    const int clamped = std::clamp(value, 0, std::max(0, static_cast<int>(postions.size()) - 1));
    if (afterAwake) {
        engine::Transform* target = targetTransform.Get(gameObject());
        if (!target) target = transform();
        if (postions.empty()) engine::Log::Warning("UIPositionIndex on " + gameObject()->name() + " has no positions");
        else target->SetLocalPosition(postions[static_cast<std::size_t>(clamped)]);
    }
    // Awake only sets the flag and does not apply a number stored earlier; the next SetIndex does
    // the move.
    index_ = clamped;
}
