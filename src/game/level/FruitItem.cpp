/*
 * Turns a pooled fruit into one of the given kind; clearing the dead mark here lets a fruit taken
 * earlier be tapped again.
 */
#include "game/level/FruitItem.h"

#include "behaviours/BhvAtlasFrame.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

void FruitItem::Init(const S_FruitInfo& inFruitInfo) {
    mFruitInfo = inFruitInfo;
    typeId = inFruitInfo.typeId();
    curC = inFruitInfo.aimColor();
    mIsDie = false;
    if (auto* frame = gameObject()->GetComponent<BhvAtlasFrame>()) frame->SetIndex(typeId);
    else engine::Log::Warning("FruitItem " + gameObject()->name() + " has no BhvAtlasFrame for its picture");
}
