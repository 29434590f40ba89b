#include "game/props/PropItem.h"

#include "engine/core/Log.h"
#include "game/props/BombItem.h"

// The trigger, its particle and the bomb merge belong to the props work; until it is built a
// call only says so.

void PropItem::Trigger(std::function<void()> /*callBack*/) { engine::Log::Warning("PropItem.Trigger not built yet"); }

engine::Routine PropItem::DelayTrigger(std::function<void()> /*callBack*/) {
    engine::Log::Warning("PropItem.DelayTrigger not built yet");
    co_return;
}

void PropItem::PlayPS() { engine::Log::Warning("PropItem.PlayPS not built yet"); }

void BombItem::OnCollisionEnter2D(const engine::Collision2D& /*collision*/) {}

void BombItem::MoveAct(engine::Transform* /*trsTarget*/, engine::Vector3 /*posTarget*/, bool /*isGenerate*/) {
    engine::Log::Warning("BombItem.MoveAct not built yet");
}
