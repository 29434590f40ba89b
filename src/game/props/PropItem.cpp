#include "game/props/PropItem.h"

#include "engine/core/GameObject.h"
#include "game/level/GameCtrl.h"
#include "game/level/NodeRecordCtrl.h"
#include "services/pool/E_EasyPollType.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// The trigger particle of the position prop rises from under the jar.
constexpr float kPositionParticleDrop = 1.67f;

}  // namespace

const char* PropItem::ParticleOf(E_PropType propType) {
    switch (propType) {
    case E_PropType::Bomb_line: return E_EasyPollType::Particle_BombLine;
    case E_PropType::Bomb_cross: return E_EasyPollType::Particle_BombCross;
    case E_PropType::Bomb_list: return E_EasyPollType::Particle_BombList;
    case E_PropType::Position: return E_EasyPollType::Particle_Position;
    default: return nullptr;
    }
}

void PropItem::Trigger(std::function<void()> callBack) {
    // The particle goes first: a callback without delay may already send the bomb back to its
    // pool, and the particle belongs where the bomb went off.
    PlayPS();
    if (delayHandleTime > 0) {
        if (callBack) StartRoutine(DelayTrigger(std::move(callBack)));
    } else if (callBack) {
        callBack();
    }
}

engine::Routine PropItem::DelayTrigger(std::function<void()> callBack) {
    co_await engine::Wait(delayHandleTime);
    if (callBack) callBack();
}

void PropItem::PlayPS() {
    const char* kind = ParticleOf(propType);
    if (!kind) return;
    GameObject* container = NodeRecordCtrl::I().fruitContainer.Get();
    Vector3 at = transform()->position();
    if (propType == E_PropType::Position) {
        at = (container ? container->transform()->position() : at) - Vector3(0, kPositionParticleDrop, 0);
    }
    GameCtrl::I().PlayParticleByBhv(kind, container ? container->transform() : nullptr, at);
}
