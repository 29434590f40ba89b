/*
 * Reports sound and effect requests to optional observers, and for effects also plays an object
 * borrowed from a pool.
 */
#include "game/level/LevelFx.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "services/pool/EasyPoolMgr.h"

namespace LevelFx {

void PlaySound(std::string_view name, float /*volume*/, bool onlyOnceStay) {
    if (onSound) onSound(name, onlyOnceStay);
}

void StopSE() {}

void PlayWithColorAndAutoRecycle(engine::Transform* trsParent, const std::string& particleName, engine::Vector3 pos,
                                 float leftTime, engine::Color c) {
    // The observer is called before the pool lookup, so it hears of requests that find no object.
    // The colour goes only to it.
    if (onEffect) onEffect(particleName, pos, c);
    EasyPoolMgr* pools = EasyPoolMgr::I.Get();
    BhvEasyPool* pool = pools ? pools->FindPool(particleName) : nullptr;
    engine::GameObject* fx = pool ? pool->Get() : nullptr;
    if (!fx) return;
    if (trsParent) fx->transform()->SetParent(trsParent);
    fx->transform()->SetPosition(pos);
    if (auto* ps = fx->GetComponent<engine::ParticleSystem>()) ps->Play();
    // The return is booked right away with leftTime as its delay.
    pool->Put(fx, leftTime);
}

}  // namespace LevelFx
