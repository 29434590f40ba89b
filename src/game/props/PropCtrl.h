#pragma once
// The registry of the board's props (line, cross and list bombs): creation from their pools,
// the area queries that blasts use, and recycling.
#include <cstdint>
#include <string>
#include <vector>

#include "data/E_PropType.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "services/Singleton.h"

class PropItem;

class PropCtrl : public VellUtils::Singleton<PropCtrl> {
public:

    using PropList = std::vector<engine::Ref<engine::GameObject>>;

    // Every board prop created and not yet recycled, in creation order.
    PropList mPropList;
    // The board bombs among them, same order.
    PropList mBombList;
    // Line bombs may merge into cross bombs.
    bool isEnableSynthesisBigBomb = true;
    // Board props created and not yet recycled.
    std::int32_t propNum = 0;
    // Counts the Init and Reset calls: a flight launched for one level can tell on landing that
    // the board it was meant for is gone.
    std::uint32_t mLevelSerial = 0;

    const PropList& propList() const { return mPropList; }
    const PropList& bombList() const { return mBombList; }

    void Init();
    void Reset();
    // A board bomb from its pool, registered; nullptr for a kind that has no board template.
    engine::GameObject* GeneratePropByType(E_PropType propType);
    std::vector<engine::GameObject*> GetAllBombItemWithinRectangle(engine::Vector2 pos, engine::Vector2 rect) const;
    std::vector<engine::GameObject*> GetAllPropWithinCircle(engine::Vector3 pos, float radius) const;
    std::vector<engine::Vector3> GetPropPosList() const;
    static bool IsBombType(E_PropType propType);
    // The pool of a board kind; nullptr for the others.
    static const char* PoolOf(E_PropType propType);
    void RecyclePropByType(const std::string& poolType, engine::GameObject* goTarget);
    void RecycleProp(PropItem* propItem);
    // The prop is on the board in the life it had when its spawn count was read: registered,
    // active and not recycled since.
    bool IsOnBoard(const PropItem* propItem, std::uint32_t spawnCount) const;

private:
    std::uint32_t mSpawnSerial = 0;
    void Unlist(engine::GameObject* g);
};
