#pragma once
// Stacks its children into a shape: a tower of rings, a heap of rows, or a plane of rows, each
// level `offsetCount` smaller than the one below. The points are computed from the settings
// (CalculatePositions, what editing them does) and kept in `_sortPosition`; UpdateLayout places
// the children from that stored list.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/math/Math.h"

class Bhv3DShapeLayout : public engine::Component {
public:
    JJ_COPYABLE(Bhv3DShapeLayout)

    enum class Shape : std::int32_t { Tower = 0, Heap = 1, Plane = 2 };
    JJ_ENUM_IN_CLASS(Shape, Tower, Heap, Plane)

    struct TowerInfo {
        std::int32_t bottomCount = 0;
        float bottomRadius = 0.f;
        float bottomSpin = 0.f;  // scene data only
        std::int32_t offsetCount = 0;
        float offsetRadius = 0.f;
        // Degrees each smaller ring turns against the one below.
        float offsetTowerSpin = 0.f;
        // Fit the bottom to the number of children and size levels by cellSize.
        bool autoSize = false;
        JJ_FIELDS(TowerInfo, bottomCount, bottomRadius, bottomSpin, offsetCount, offsetRadius, offsetTowerSpin,
                  autoSize)
    };

    TowerInfo towerInfo;
    engine::Vector3 cellSize{1, 1, 1};
    Shape shape = Shape::Tower;
    std::vector<engine::Vector3> _sortPosition;

    // Recomputes `_sortPosition` for the current children and settings.
    void CalculatePositions();
    // Parks every child at world (999, 999, 999), then puts child i at local _sortPosition[i].
    void UpdateLayout();

    // The points of the shape for childCount items.
    static std::vector<engine::Vector3> GetPositions(int childCount, const TowerInfo& info,
                                                     const engine::Vector3& cellSize, Shape shape);
    // Level sizes from the bottom up for childCount items.
    static std::vector<int> GetTowerHeights(int childCount, int bottomCount, int offsetCount);
    // The bottom count of the smallest pyramid (1, 1 + offset, ... from the top) holding childCount.
    static int GetFitTowerBottomCount(int childCount, int bottomCount, int offsetCount);
    // Ring diameter factor of an auto-sized tower level of k items.
    static float AutoRingFactor(int k);

private:
    // Scratch list shared by every layout while one is computed.
    static std::vector<engine::Vector3> _tempList;
};
