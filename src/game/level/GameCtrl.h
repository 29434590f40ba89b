#pragma once
// The level controller: the level's juice tasks, taps on fruits and props, the collection of a
// group into the cups, the completion test, the end-of-level bomb phase and the reset after a
// level. The prop and bomb effects it runs are defined with the props (game/props).
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "data/E_PropType.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "game/level/S_TaskInfo.h"
#include "services/Singleton.h"

class BombItem;

class GameCtrl : public VellUtils::Singleton<GameCtrl> {
public:

    // Cup slots in the scene, hence the most tasks a level can have.
    static constexpr std::int32_t MAX_CUP_NUM = 3;

    // Cap on fruits + props + barriers for the refill; the theme sets it.
    std::int32_t maxItemNum = 55;
    std::int32_t themeIndex = 1;
    // Countdown between two bombs of the bomb phase.
    float mBombInterval = 0;
    // Task i belongs to cup slot i.
    std::vector<S_TaskInfo> taskInfo;
    // Every task is complete: taps and refills stop.
    bool isTaskComplete = false;
    // The end-of-level bomb phase runs (CheckPassLv every frame).
    bool isBombState = false;

    // ---- level flow ----
    void InitGame(std::int32_t level);
    // Tasks from "typeId_needNum,typeId_needNum,...".
    void GenerateTaskInfo(const std::string& strTask);
    S_TaskInfo GetTaskInfoByIndex(std::int32_t index) const;
    std::int32_t GetTaskCount() const { return static_cast<std::int32_t>(taskInfo.size()); }
    bool IsTaskFruit(std::int32_t typeId) const;
    // host runs the timed sequences the tap starts.
    void HandleClick_fruitItem(engine::Component* host, engine::GameObject* target);
    void HandleClick_propItem(engine::Component* host, engine::GameObject* target);
    void CheckTaskComplete();
    // One step of the bomb phase; every frame while isBombState is set.
    void CheckPassLv();
    void Reset();
    void InitPropData();
    // After the level's theme is loaded: the barriers are the theme's.
    void InitBarrierData();

    // ---- collection and cups ----
    // The initial fill: one fruit per physics step, 40 in all.
    engine::Routine InitAllFruits();
    void CheckGenerateFruitItem();
    void InitAllCups();
    // Bursts the group `rate` fruits per 0.06 s step, pouring juice into the cup of the first
    // open task of the group's kind.
    engine::Routine PutGroupInOrder(std::vector<engine::GameObject*> group, std::int32_t rate);
    void FruitJuice(engine::GameObject* goCur, engine::Transform* trsTargetCup, std::int32_t index);
    static float CalculateTotalLength(std::span<const engine::Vector3> path);
    void PlayParticleByBhv(const std::string& poolType, engine::Transform* trsParent, engine::Vector3 posInit);

    // ---- props, bombs and barriers (game/props) ----
    engine::GameObject* GeneratePropByType(E_PropType propType, engine::Vector3 pos);
    engine::Routine GeneratePropByTypeDelay(E_PropType propType, engine::Vector3 pos, float delayTime);
    void HandleProp_bomb(engine::Component* monoCtrl, BombItem* bombItem, engine::Vector3 posCenter, float deltaTime);
    engine::Routine HandleBombItem(engine::Component* monoCtrl, std::vector<engine::GameObject*> groupProp,
                                   float deltaTime);
    void HandleProp_bombCircle(engine::Component* monoCtrl, BombItem* bombItem, engine::Vector3 posCenter);
    float ActionBomb(engine::Transform* trsBomb, engine::Vector3 posAim);
    engine::Routine HandleProp_position();
    engine::Routine HandleProp_rainbow();
    void HandleProp_knife();
    engine::Routine GenerateBombsAfterPassLv();
    void BarrierFragileHited(const std::vector<engine::GameObject*>& itemList);
    void InitAllBarrier() {}
};
