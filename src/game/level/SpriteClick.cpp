#include "game/level/SpriteClick.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "game/level/GameCtrl.h"
#include "services/GlobalEvent.h"
#include "services/GlobalEvents.h"

namespace {

// UIManager::IsTouchedUI, until the window manager joins the build: the same question asked of
// the input system the UI answers.
bool IsTouchedUI(int pointerId) {
    auto* input = engine::Engine::Get().FindSystem<engine::InputSystem>();
    return input && input->IsPointerOverUI(pointerId);
}

}  // namespace

void SpriteClick::OnTap(const engine::PointerEvent& release) {
    engine::GameObject* go = gameObject();
    engine::Log::Info("SpriteClick transform.name = " + go->name());
    if (IsTouchedUI(release.pointerId) || GameCtrl::I().isTaskComplete) return;
    if (go->name().find("fruitItem") != std::string::npos) {
        VellEvents::GlobalEvent::Dispatcher(VellEvents::GlobalEvents::SpriteClick_FruitItem, go);
    } else if (go->name().find("propItem") != std::string::npos) {
        VellEvents::GlobalEvent::Dispatcher(VellEvents::GlobalEvents::SpriteClick_PropItem, go);
    }
}
