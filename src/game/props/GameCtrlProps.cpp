// The prop half of the level controller: placing board bombs, the bomb and prop effects and the
// bomb shower after a passed level. These belong to the props work; until it is built each call
// says so, and the level still ends: with no bomb shower the remaining fruits are cleared.
#include "engine/core/Log.h"
#include "game/level/GameCtrl.h"
#include "game/props/BarrierFragileItem.h"

using engine::GameObject;
using engine::Vector3;

namespace {

void NotBuilt(const char* what) { engine::Log::Warning(std::string(what) + " not built yet"); }

}  // namespace

GameObject* GameCtrl::GeneratePropByType(E_PropType /*propType*/, Vector3 /*pos*/) {
    NotBuilt("GeneratePropByType");
    return nullptr;
}

engine::Routine GameCtrl::GeneratePropByTypeDelay(E_PropType /*propType*/, Vector3 /*pos*/, float /*delayTime*/) {
    NotBuilt("GeneratePropByTypeDelay");
    co_return;
}

void GameCtrl::HandleProp_bomb(engine::Component* /*monoCtrl*/, BombItem* /*bombItem*/, Vector3 /*posCenter*/,
                               float /*deltaTime*/) {
    NotBuilt("HandleProp_bomb");
}

engine::Routine GameCtrl::HandleBombItem(engine::Component* /*monoCtrl*/, std::vector<GameObject*> /*groupProp*/,
                                         float /*deltaTime*/) {
    NotBuilt("HandleBombItem");
    co_return;
}

void GameCtrl::HandleProp_bombCircle(engine::Component* /*monoCtrl*/, BombItem* /*bombItem*/, Vector3 /*posCenter*/) {
    NotBuilt("HandleProp_bombCircle");
}

float GameCtrl::ActionBomb(engine::Transform* /*trsBomb*/, Vector3 /*posAim*/) {
    NotBuilt("ActionBomb");
    return 0;
}

engine::Routine GameCtrl::HandleProp_position() {
    NotBuilt("HandleProp_position");
    co_return;
}

engine::Routine GameCtrl::HandleProp_rainbow() {
    NotBuilt("HandleProp_rainbow");
    co_return;
}

void GameCtrl::HandleProp_knife() { NotBuilt("HandleProp_knife"); }

engine::Routine GameCtrl::GenerateBombsAfterPassLv() {
    NotBuilt("GenerateBombsAfterPassLv");
    // The shower's end state, as when no bomb point was found: the bomb phase then clears the
    // board and announces the passed level.
    isBombState = true;
    co_return;
}

void GameCtrl::BarrierFragileHited(const std::vector<GameObject*>& itemList) {
    for (GameObject* g : itemList) {
        if (auto* b = g ? g->GetComponent<BarrierFragileItem>() : nullptr) b->Hit();
    }
}
