#pragma once
// The fruit field: the level's fruit mix, weighted creation above the container, the fruits on
// the board by kind, their removal, and the board's spatial queries (the group under a tap, area
// queries for blasts, random picks for props, clustered positions, end-of-level bomb points).
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "game/level/S_FruitInfo.h"
#include "services/Singleton.h"

class FruitItemCtrl : public VellUtils::Singleton<FruitItemCtrl> {
public:

    using FruitList = std::vector<engine::Ref<engine::GameObject>>;
    // Kinds in the order first created, each with its fruits in creation order.
    using FruitArr = std::vector<std::pair<std::int32_t, FruitList>>;

    std::int32_t fruitNum = 0;
    std::int32_t fruitNumNeed = 0;
    std::int32_t fruitNumMax = 0;
    // The mix, keyed by the item's position in the fruit-mix text.
    std::map<std::int32_t, S_FruitInfo> fruitInfo;
    std::int32_t mFruitTotalRate = 0;
    FruitArr fruitArr;
    // Working lists of the group search.
    FruitList mGroupCombat;
    FruitList* mGroupExistArr = nullptr;
    FruitList mRecordArr;
    float mDiameter = 0;

    std::int32_t fruitTotalRate() const { return mFruitTotalRate; }

    // Replaces the mix with the text "kind_rate,kind_rate,..."; fruitNum = 0.
    void GenerateFruitData(const std::string& strFruit);
    // One fruit of a kind drawn by weight, placed around the spawn marker. nullptr without pool.
    engine::GameObject* GenerateFruitItem();
    // A fruit from the pool, initialised and registered.
    engine::GameObject* GetTargetByInfo(const S_FruitInfo& info);
    // Unregisters the fruit, shrinks it and returns it to the pool.
    void PutTarget(engine::GameObject* goTarget);
    // The tapped fruit and every live fruit of its kind chained to it by touching pairs.
    std::vector<engine::GameObject*> GetTargetGroup(engine::GameObject* goTarget);
    std::vector<engine::GameObject*> GetAllFruit() const;
    // The kind's own list (nullptr for a kind never created).
    FruitList* GetTargetGroupByType(std::int32_t typeId);
    // The list of a kind chosen uniformly among those with fruits (nullptr when none has).
    FruitList* GetTargetGroupByRandomType();
    // nullptr when the kind drawn has no fruit left.
    engine::GameObject* GetRandomFruitItem();
    std::vector<engine::GameObject*> GetAllFruitWithinRectangle(engine::Vector2 pos, engine::Vector2 rect) const;
    std::vector<engine::GameObject*> GetAllFruitWithinCircle(engine::Vector3 pos, float radius) const;
    std::vector<std::pair<std::int32_t, std::vector<engine::Vector3>>> GetAllFruitPosBySort() const;
    std::vector<engine::GameObject*> GetAllBombPointFruitItem() const;
    void Reset();

private:
    FruitList* ListOf(std::int32_t typeId);
};
