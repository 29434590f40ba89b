/*
 * Sorts a finished tap by the object's name and sends the object itself as the payload of a bus
 * event.
 */
#include "game/level/SpriteClick.h"

#include "engine/core/Log.h"
#include "game/level/GameCtrl.h"
#include "services/GlobalEvent.h"
#include "services/GlobalEvents.h"
#include "ui/framework/UIManager.h"

void SpriteClick::OnTap(const engine::PointerEvent& /*release*/) {
    engine::GameObject* go = gameObject();
    engine::Log::Info("SpriteClick transform.name = " + go->name());
    if (UIManager::IsTouchedUI() || GameCtrl::I().isTaskComplete) return;
    // The word may stand anywhere in the name. A name holding both words goes out as a fruit, and
    // one holding neither sends nothing.
    if (go->name().find("fruitItem") != std::string::npos) {
        VellEvents::GlobalEvent::Dispatcher(VellEvents::GlobalEvents::SpriteClick_FruitItem, go);
    } else if (go->name().find("propItem") != std::string::npos) {
        VellEvents::GlobalEvent::Dispatcher(VellEvents::GlobalEvents::SpriteClick_PropItem, go);
    }
}
