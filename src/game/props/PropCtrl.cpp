/*
 * Keeps the record of the props on the board: it takes them from their pools, answers which ones
 * lie within an area, and returns them. GeneratePropByType adds a prop to both lists, and the
 * recycle methods take it off before the object goes back. Two counters guard work that waits: the
 * level serial tells one board from the next, the spawn serial one use of a pooled object from
 * another.
 */
#include "game/props/PropCtrl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/props/PropItem.h"
#include "services/audio/AudioManager.h"
#include "services/audio/E_AudioType.h"
#include "services/pool/E_EasyPollType.h"
#include "services/pool/EasyPoolMgr.h"

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

// Returns the prop only if its object exists, it is not dead and its type is a bomb; otherwise
// nullptr.
PropItem* LiveBomb(const engine::Ref<GameObject>& r) {
    GameObject* g = r.Get();
    auto* p = g ? g->GetComponent<PropItem>() : nullptr;
    return p && !p->isDie() && PropCtrl::IsBombType(p->propType) ? p : nullptr;
}

}  // namespace

void PropCtrl::Init() {
    ++mLevelSerial;
    propNum = 0;
    isEnableSynthesisBigBomb = true;
}

void PropCtrl::Reset() {
    // The props themselves go with the fruit container's children at the level reset.
    ++mLevelSerial;
    propNum = 0;
    isEnableSynthesisBigBomb = false;
    mPropList.clear();
    mBombList.clear();
}

bool PropCtrl::IsBombType(E_PropType propType) {
    const auto v = static_cast<std::int32_t>(propType);
    // The set bits of 0x4B are 0, 1, 3 and 6, so these enum values count as bombs. The range is
    // tested first because shifting by a negative amount is undefined.
    return v >= 0 && v <= 6 && ((0x4B >> v) & 1) != 0;
}

const char* PropCtrl::PoolOf(E_PropType propType) {
    switch (propType) {
    case E_PropType::Bomb_list: return E_EasyPollType::PropItemBombList;
    case E_PropType::Bomb_cross: return E_EasyPollType::PropItemBombCross;
    case E_PropType::Bomb_line: return E_EasyPollType::PropItemBombLine;
    default: return nullptr;
    }
}

GameObject* PropCtrl::GeneratePropByType(E_PropType propType) {
    AudioManager::Instance()->Play(E_AudioType::SynthesisBomb, 1.f, false);
    const char* pool = PoolOf(propType);
    if (!pool) return nullptr;
    GameObject* g = EasyPoolMgr::TryTake(pool);
    if (!g) return nullptr;
    if (auto* prop = g->GetComponent<PropItem>()) {
        prop->SetIsDie(false);
        // A fresh number at each take lets IsOnBoard refuse a prop remembered from an earlier use
        // of the same object.
        prop->mSpawnCount = ++mSpawnSerial;
    } else engine::Log::Warning("GeneratePropByType: " + g->name() + " has no PropItem");
    ++propNum;
    mPropList.emplace_back(g);
    mBombList.emplace_back(g);
    return g;
}

std::vector<GameObject*> PropCtrl::GetAllBombItemWithinRectangle(Vector2 pos, Vector2 rect) const {
    std::vector<GameObject*> found;
    for (const auto& r : mPropList) {
        GameObject* g = r.Get();
        if (!g) continue;
        auto* p = g->GetComponent<PropItem>();
        if (!p) {
            engine::Log::Info("GetAllBombItemWithinRectangle item.name = " + g->name());
            continue;
        }
        if (!LiveBomb(r)) continue;
        const Vector3 at = g->transform()->position();
        // The prop's radius widens the area: with rect.x 2 and radius 0.5 it is caught up to 2.5
        // from the centre, edge included.
        if (std::abs(at.x - pos.x) <= rect.x + p->radius && std::abs(at.y - pos.y) <= rect.y + p->radius) found.push_back(g);
    }
    return found;
}

std::vector<GameObject*> PropCtrl::GetAllPropWithinCircle(Vector3 pos, float radius) const {
    std::vector<GameObject*> found;
    for (const auto& r : mPropList) {
        PropItem* p = LiveBomb(r);
        if (!p) continue;
        if (glm::distance(pos, r->transform()->position()) <= p->radius + radius) found.push_back(r.Get());
    }
    return found;
}

std::vector<Vector3> PropCtrl::GetPropPosList() const {
    std::vector<Vector3> out;
    for (const auto& r : mPropList) {
        GameObject* g = r.Get();
        auto* p = g ? g->GetComponent<PropItem>() : nullptr;
        if (p && !p->isDie()) out.push_back(g->transform()->position());
    }
    return out;
}

bool PropCtrl::IsOnBoard(const PropItem* propItem, std::uint32_t spawnCount) const {
    // The object must be the same spawn, active and still listed; a pooled object fails even
    // though its pointer remains valid.
    if (!propItem || propItem->mSpawnCount != spawnCount || !propItem->gameObject()->activeInHierarchy()) return false;
    const GameObject* g = propItem->gameObject();
    return std::any_of(mPropList.begin(), mPropList.end(), [g](const engine::Ref<GameObject>& r) { return r.Get() == g; });
}

void PropCtrl::Unlist(GameObject* g) {
    auto drop = [g](PropList& list) {
        auto it = std::find(list.begin(), list.end(), g);
        if (it != list.end()) list.erase(it);
    };
    drop(mPropList);
    drop(mBombList);
}

void PropCtrl::RecyclePropByType(const std::string& poolType, GameObject* goTarget) {
    if (!goTarget) return;
    Unlist(goTarget);
    EasyPoolMgr::Return(poolType, goTarget);
    --propNum;
}

void PropCtrl::RecycleProp(PropItem* propItem) {
    if (!propItem) return;
    GameObject* g = propItem->gameObject();
    Unlist(g);
    // A type without a pool is only unlisted and has its dead mark cleared; its object and propNum
    // stay as they are.
    const char* pool = PoolOf(propItem->propType);
    if (pool) {
        --propNum;
        // Solid collider and normal gravity are restored before the return, so the next take does
        // not inherit changed physics.
        if (auto* collider = g->GetComponent<engine::Collider2D>()) collider->SetIsTrigger(false);
        if (auto* body = g->GetComponent<engine::Rigidbody2D>()) body->SetGravityScale(1);
    }
    propItem->SetIsDie(false);
    if (!pool) return;
    EasyPoolMgr::Return(pool, g);
}
