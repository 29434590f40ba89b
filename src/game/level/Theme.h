#pragma once
// The root of a theme piece: the container the fruits fall into, the spawn marker above it, the
// barrier layer, the border, the cup layouts and the level's item caps. It registers its anchors
// when it is created and, at Init, places the cup layout for the level's task count.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class Theme : public engine::Component {
public:
    engine::Ref<engine::GameObject> fruitContainer;
    engine::Ref<engine::GameObject> fruitMask;
    engine::Ref<engine::GameObject> curPointRoot;
    engine::Ref<engine::GameObject> barrierContainer;
    engine::Ref<engine::GameObject> borderRoot;
    // Entry i: the template of the cup layout for i + 1 tasks; its children are cup slots 0, 1, 2.
    std::vector<engine::Ref<engine::GameObject>> cupPointList;
    // Cap on fruits + props + barriers, and on fruits alone.
    std::int32_t maxItemNum = 55;
    std::int32_t initFruitNum = 55;

    void Awake() override;
    void Init();
};
