/*
 * Keeps the fruits on the board in one list per kind and answers questions about them.
 * GenerateFruitData parses the mix, GenerateFruitItem draws a kind from it, and GetTargetByInfo
 * takes the object from the pool and registers it; PutTarget undoes that. The queries walk the
 * same lists through weak references, so each entry is checked before use. The group search and
 * the area queries also pass over fruits marked dead, while GetAllFruit and what is built on it do
 * not.
 */
#include "game/level/FruitItemCtrl.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "data/LevelCheck.h"
#include "engine/core/Log.h"
#include "engine/render/Screen.h"
#include "engine/tween/TweenShortcuts.h"
#include "game/level/FruitItem.h"
#include "game/level/NodeRecordCtrl.h"
#include "services/MyRandom.h"
#include "services/pool/E_EasyPollType.h"
#include "services/pool/EasyPoolMgr.h"

using engine::GameObject;
using engine::Ref;
using engine::Vector2;
using engine::Vector3;
using VellUtils::MyRandom;

namespace {

// Gives nullptr for a reference whose object is gone, being destroyed, without a FruitItem or
// marked dead, so callers need a single test.
FruitItem* LiveFruit(const Ref<GameObject>& ref) {
    GameObject* g = ref.Get();
    if (!g || g->IsDestroying()) return nullptr;
    FruitItem* f = g->GetComponent<FruitItem>();
    return f && !f->isDie() ? f : nullptr;
}

}  // namespace

// The result points into fruitArr: adding a new kind may move the lists, so don't hold it across a
// GetTargetByInfo call.
FruitItemCtrl::FruitList* FruitItemCtrl::ListOf(std::int32_t typeId) {
    for (auto& [kind, list] : fruitArr) {
        if (kind == typeId) return &list;
    }
    return nullptr;
}

void FruitItemCtrl::GenerateFruitData(const std::string& strFruit) {
    fruitInfo.clear();
    mFruitTotalRate = 0;
    std::vector<std::string> problems;
    std::int32_t position = 0;
    for (const auto& [kind, rate] : ParseLevelItems(strFruit, "fruit", &problems)) {
        // The draw runs over the sum of the rates: a kind that never spawns, or one that would take
        // the sum past the integer limit, is left out (the level check reports both).
        if (rate <= 0) {
            problems.push_back("fruit item " + std::to_string(kind) + "_" + std::to_string(rate) + " never spawns, skipped");
            continue;
        }
        std::int32_t total = 0;
        // The sum goes to a local first, so a rejected item leaves both the total and the mix as
        // they were.
        if (__builtin_add_overflow(mFruitTotalRate, rate, &total)) {
            problems.push_back("fruit item " + std::to_string(kind) + "_" + std::to_string(rate) +
                               " takes the total rate past its limit, skipped");
            continue;
        }
        // The kind number packs two values, e.g. 203 becomes 2 and 3. The position counts accepted
        // items only, so skipped ones leave no gap.
        fruitInfo[position++] = S_FruitInfo(kind / 100, kind % 100, rate);
        mFruitTotalRate = total;
    }
    for (const auto& p : problems) engine::Log::Warning("GenerateFruitData: " + p);
    fruitNum = 0;
}

GameObject* FruitItemCtrl::GenerateFruitItem() {
    // One more chance for the first kind and one less for the last: c runs over 0..total-1 and
    // a kind is taken as soon as the running rest is at most 0.
    std::int32_t c = MyRandom::Range(0, mFruitTotalRate);
    S_FruitInfo chosen(0, 0, 0);
    for (const auto& [position, info] : fruitInfo) {
        // With rates 2 and 3 the total is 5: c = 0, 1 or 2 stops at the first kind, while 3 and 4
        // leave 1 and 2 and stop at the second. The first kind thus gets 3 chances in 5.
        c -= info.rate;
        if (c <= 0) {
            chosen = info;
            break;
        }
    }
    GameObject* fruit = GetTargetByInfo(chosen);
    if (!fruit) return nullptr;
    NodeRecordCtrl& nodes = NodeRecordCtrl::I();
    if (GameObject* container = nodes.fruitContainer.Get()) fruit->transform()->SetParent(container->transform());
    else engine::Log::Warning("GenerateFruitItem: no fruitContainer registered");
    Vector3 at(0, 0, 0);
    if (GameObject* mask = nodes.fruitMask.Get()) at = mask->transform()->position();
    const float x = MyRandom::Range(-1.f, 1.f);
    const float y = MyRandom::Range(-1.f, 1.f);
    fruit->transform()->SetPosition(at + Vector3(x, y, 0));
    // The count rises here and not in GetTargetByInfo, which only registers the fruit.
    ++fruitNum;
    fruitNumNeed = fruitNumMax - fruitNum;
    return fruit;
}

GameObject* FruitItemCtrl::GetTargetByInfo(const S_FruitInfo& info) {
    GameObject* fruit = EasyPoolMgr::Take(E_EasyPollType::FruitItem, "GetTargetByInfo", engine::LogLevel::Error);
    if (!fruit) return nullptr;
    auto* item = fruit->GetComponent<FruitItem>();
    if (!item) {
        engine::Log::Error("GetTargetByInfo: " + fruit->name() + " has no FruitItem");
        // Handed back at once, since an object that was never registered could not be found again
        // through the lists.
        EasyPoolMgr::Return(E_EasyPollType::FruitItem, fruit);
        return nullptr;
    }
    item->Init(info);
    FruitList* list = ListOf(item->typeId);
    if (!list) {
        fruitArr.emplace_back(item->typeId, FruitList{});
        // Looked up only after the insertion, because growing fruitArr can move every list in it.
        list = &fruitArr.back().second;
    }
    list->emplace_back(fruit);
    return fruit;
}

void FruitItemCtrl::PutTarget(GameObject* goTarget) {
    if (!goTarget) return;
    if (auto* item = goTarget->GetComponent<FruitItem>()) {
        // The list is found by the fruit's current typeId, so that must not change while the fruit
        // is registered.
        if (FruitList* list = ListOf(item->typeId)) {
            auto it = std::find(list->begin(), list->end(), goTarget);
            if (it != list->end()) list->erase(it);
        }
    }
    Ref<GameObject> ref(goTarget);
    // The fruit leaves its list and the count at once, but reaches the pool only after the 0.1
    // second shrink. The callback holds a Ref because the object may be destroyed meanwhile, and
    // it restores the scale so that the next user gets a full-sized fruit.
    engine::DOScale(goTarget->transform(), Vector3(0.5f, 0.5f, 0.5f), 0.1f).OnComplete([ref] {
        GameObject* g = ref.Get();
        if (!g) return;
        g->transform()->SetLocalScale({1, 1, 1});
        EasyPoolMgr::Return(E_EasyPollType::FruitItem, g);
    });
    --fruitNum;
    fruitNumNeed = fruitNumMax - fruitNum;
}

// Grows the group outward from the tapped fruit, ring by ring, until a pass finds no new
// neighbour. The result keeps that order, with the tapped fruit first; HandleClick_fruitItem
// relies on it when it places a bomb at the fourth fruit.
std::vector<GameObject*> FruitItemCtrl::GetTargetGroup(GameObject* goTarget) {
    auto* tapped = goTarget ? goTarget->GetComponent<FruitItem>() : nullptr;
    if (!tapped) {
        engine::Log::Info("GetTargetGroup goTarget do not has a FruitItem Component, target.name = " +
                          (goTarget ? goTarget->name() : std::string()));
        return {};
    }
    mGroupExistArr = ListOf(tapped->typeId);
    mGroupCombat.clear();
    mGroupCombat.emplace_back(goTarget);
    // One reach serves the whole search. With the default 1.1 it is 1.2, so fruits at x = 0, 1 and
    // 2 form a chain although the outer two are 2 apart: the first pass adds the one at 1, the
    // second the one at 2.
    mDiameter = tapped->diameter + 0.1f;
    if (mGroupExistArr) {
        for (;;) {
            // Finds are gathered apart and appended after the pass, since mGroupCombat is being
            // walked while they are found.
            mRecordArr.clear();
            for (const Ref<GameObject>& candidate : *mGroupExistArr) {
                if (!LiveFruit(candidate)) continue;
                if (std::find(mGroupCombat.begin(), mGroupCombat.end(), candidate) != mGroupCombat.end()) continue;
                const Vector3 at = candidate->transform()->position();
                for (const Ref<GameObject>& member : mGroupCombat) {
                    if (!LiveFruit(member)) continue;
                    if (glm::distance(member->transform()->position(), at) <= mDiameter) {
                        mRecordArr.push_back(candidate);
                        break;
                    }
                }
            }
            if (mRecordArr.empty()) break;
            mGroupCombat.insert(mGroupCombat.end(), mRecordArr.begin(), mRecordArr.end());
        }
    }
    std::vector<GameObject*> group;
    group.reserve(mGroupCombat.size());
    for (const auto& r : mGroupCombat) {
        if (GameObject* g = r.Get()) group.push_back(g);
    }
    return group;
}

// Dead-marked fruits are included while they are still registered; callers that need live ones
// must filter, as CheckPassLv does.
std::vector<GameObject*> FruitItemCtrl::GetAllFruit() const {
    std::vector<GameObject*> all;
    for (const auto& [kind, list] : fruitArr) {
        for (const auto& r : list) {
            if (GameObject* g = r.Get()) all.push_back(g);
        }
    }
    return all;
}

FruitItemCtrl::FruitList* FruitItemCtrl::GetTargetGroupByType(std::int32_t typeId) { return ListOf(typeId); }

FruitItemCtrl::FruitList* FruitItemCtrl::GetTargetGroupByRandomType() {
    std::vector<FruitList*> filled;
    for (auto& [kind, list] : fruitArr) {
        if (!list.empty()) filled.push_back(&list);
    }
    auto pick = MyRandom::List(filled);
    return pick ? *pick : nullptr;
}

// The draw is not uniform over the kinds. Each turn rolls anew and takes kind i with chance 1/n,
// and the last kind takes what is left: with three kinds the chances are 1/3, 2/9 and 4/9.
GameObject* FruitItemCtrl::GetRandomFruitItem() {
    const int n = static_cast<int>(fruitArr.size());
    for (int i = 0; i < n; ++i) {
        const float r = MyRandom::Range(0.f, static_cast<float>(n));
        if (i != n - 1 && !(static_cast<float>(i) <= r && r <= static_cast<float>(i + 1))) continue;
        FruitList& list = fruitArr[static_cast<std::size_t>(i)].second;
        if (list.empty()) return nullptr;
        return list[static_cast<std::size_t>(MyRandom::Range(0, static_cast<int>(list.size())))].Get();
    }
    return nullptr;
}

// rect holds half extents, and the fruit's own radius is added: with rect.x = 2 and a diameter of
// 1.1, a centre up to 2.55 away in x still counts.
std::vector<GameObject*> FruitItemCtrl::GetAllFruitWithinRectangle(Vector2 pos, Vector2 rect) const {
    std::vector<GameObject*> found;
    for (const auto& [kind, list] : fruitArr) {
        for (const auto& r : list) {
            FruitItem* f = LiveFruit(r);
            if (!f) continue;
            const Vector3 p = r->transform()->position();
            const float half = f->diameter / 2;
            if (std::abs(p.x - pos.x) <= rect.x + half && std::abs(p.y - pos.y) <= rect.y + half) found.push_back(r.Get());
        }
    }
    return found;
}

std::vector<GameObject*> FruitItemCtrl::GetAllFruitWithinCircle(Vector3 pos, float radius) const {
    std::vector<GameObject*> found;
    for (const auto& [kind, list] : fruitArr) {
        for (const auto& r : list) {
            FruitItem* f = LiveFruit(r);
            if (!f) continue;
            // A fruit counts as soon as its edge touches the circle. The distance is taken in
            // three dimensions, so a difference in z matters too.
            if (glm::distance(r->transform()->position(), pos) <= radius + f->diameter / 2) found.push_back(r.Get());
        }
    }
    return found;
}

// Deals the occupied positions out again so that each kind gets a cluster. A kind receives as many
// positions as it has fruits, the nearest to an origin that moves on for each kind. With 3 and 2
// fruits, the first kind takes the 3 positions nearest the lower left, and the second takes the
// other 2.
std::vector<std::pair<std::int32_t, std::vector<Vector3>>> FruitItemCtrl::GetAllFruitPosBySort() const {
    std::vector<GameObject*> pool = GetAllFruit();
    Vector3 origin(-static_cast<float>(engine::Screen::width()), -static_cast<float>(engine::Screen::height()), 0);
    std::vector<std::pair<std::int32_t, std::vector<Vector3>>> result;
    for (const auto& [kind, list] : fruitArr) {
        std::stable_sort(pool.begin(), pool.end(), [&](GameObject* a, GameObject* b) {
            return glm::distance(a->transform()->position(), origin) < glm::distance(b->transform()->position(), origin);
        });
        std::size_t m = 0;
        for (const auto& r : list) m += r.Get() ? 1 : 0;
        m = std::min(m, pool.size());
        std::vector<Vector3> positions;
        for (std::size_t i = 0; i < m; ++i) positions.push_back(pool[i]->transform()->position());
        pool.erase(pool.begin(), pool.begin() + static_cast<std::ptrdiff_t>(m));
        result.emplace_back(kind, std::move(positions));
        // The next cluster starts at the leftmost position left over; zero stands only when none
        // remain.
        origin = Vector3(0, 0, 0);
        float minX = std::numeric_limits<float>::infinity();
        for (GameObject* g : pool) {
            const Vector3 p = g->transform()->position();
            if (p.x < minX) {
                minX = p.x;
                origin = p;
            }
        }
    }
    return result;
}

// Picks fruits spread over the board: they are grouped into rows 1.5 units high, counted from the
// lowest fruit, and each row gives its first fruit and then others far enough from the last one
// picked.
std::vector<GameObject*> FruitItemCtrl::GetAllBombPointFruitItem() const {
    const std::vector<GameObject*> all = GetAllFruit();
    std::vector<GameObject*> bombArr;
    if (!all.empty()) {
        float minY = std::numeric_limits<float>::infinity();
        for (GameObject* g : all) minY = std::min(minY, g->transform()->position().y);
        std::vector<std::pair<long, std::vector<GameObject*>>> rows;
        for (GameObject* g : all) {
            const long k = static_cast<long>(std::floor((g->transform()->position().y - minY) / 1.5f));
            auto it = std::find_if(rows.begin(), rows.end(), [k](const auto& row) { return row.first == k; });
            if (it == rows.end()) {
                rows.emplace_back(k, std::vector<GameObject*>{});
                it = rows.end() - 1;
            }
            it->second.push_back(g);
        }
        for (const auto& [k, row] : rows) {
            GameObject* last = row.front();
            bombArr.push_back(last);
            float s = 2;
            int j = 1;
            for (GameObject* g : row) {
                // The gap needed grows by 2 with each pick. Fruits met at x = 0, 1, 2.5, 5 and 7
                // give 0, then 2.5 (gap 2), then 7 (gap 4). Rows keep the order of GetAllFruit and
                // are not sorted by x.
                if (std::abs(g->transform()->position().x - last->transform()->position().x) >= s) {
                    bombArr.push_back(g);
                    last = g;
                    ++j;
                    s = 2.f * static_cast<float>(j);
                }
            }
        }
        bombArr = MyRandom::Shuffle(bombArr);
    }
    engine::Log::Info("GetAllBombPointFruitItem  bombArr.Count = " + std::to_string(bombArr.size()));
    return bombArr;
}

// Forgets the fruits without destroying or pooling them; GameCtrl::Reset destroys the container's
// children first.
void FruitItemCtrl::Reset() {
    fruitInfo.clear();
    mFruitTotalRate = 0;
    fruitNum = 0;
    fruitNumNeed = 0;
    fruitNumMax = 0;
    fruitArr.clear();
    mGroupCombat.clear();
    // It pointed into fruitArr, whose lists have just been cleared away.
    mGroupExistArr = nullptr;
    mRecordArr.clear();
}
