/*
 * Turns a number of children and a few settings into points, one level above or behind another.
 * GetPositions picks the bottom size (fitted when autoSize is on), has GetTowerHeights split the
 * children into levels, and lays each level out as a ring or a row. CalculatePositions stores the
 * points and UpdateLayout applies them, so after children are added or settings change the first
 * must run before the second.
 */
#include "behaviours/Bhv3DShapeLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

using engine::Vector3;

std::vector<Vector3> Bhv3DShapeLayout::_tempList;

namespace {
// Inserts `levels` levels of `size` right after the first level of that size (at the end when
// there is none).
void InsertNextToFirst(std::vector<int>& heights, int size, int levels) {
    auto it = std::find(heights.begin(), heights.end(), size);
    // With no level of that size the end itself is the place, as stepping past it would be
    // undefined.
    auto at = it == heights.end() ? heights.end() : it + 1;
    heights.insert(at, static_cast<std::size_t>(levels), size);
}
}  // namespace

// Levels shrink by offsetCount until the children or the sizes run out; what is left becomes extra
// levels of the largest size. 16 children with bottom 4 and offset 1 give 4, 3, 2, 1 with 6 left,
// then two more fours: 4, 4, 4, 3, 2, 1. That is 18 places, so the sizes can add up to more than
// childCount.
std::vector<int> Bhv3DShapeLayout::GetTowerHeights(int childCount, int bottomCount, int offsetCount) {
    std::vector<int> heights;
    int left = childCount;
    int size = bottomCount;
    while (left > 0 && size > 0) {
        const int take = std::min(size, left);
        heights.push_back(take);
        left -= take;
        size -= offsetCount;
    }
    if (left <= 0) return heights;
    // No level exists when bottomCount is 0 or less; the children then stack in a column of ones.
    const int m = std::max(1, heights.empty() ? 1 : *std::max_element(heights.begin(), heights.end()));
    if (left >= m) {
        InsertNextToFirst(heights, m, left / m);
        left %= m;
    }
    // The remainder gets a whole level of the largest size.
    while (left > 0) {
        InsertNextToFirst(heights, m, 1);
        left -= m;
    }
    return heights;
}

int Bhv3DShapeLayout::GetFitTowerBottomCount(int childCount, int bottomCount, int offsetCount) {
    // Without a positive offset there is no pyramid to fit, so the given bottom is used, at most
    // childCount.
    if (offsetCount <= 0) return std::max(0, std::min(bottomCount, childCount));
    int size = 1;
    long long left = childCount - 1;
    // Adds levels from the top down: 10 children with offset 1 take 1, 2, 3 and 4, so the bottom
    // is 4, while 11 need 5. The clamp keeps bottomCount as the upper limit, and GetTowerHeights
    // repeats levels for the rest.
    while (left > 0) {
        size += offsetCount;
        left -= size;
    }
    return std::clamp(size, 1, std::max(1, bottomCount));
}

float Bhv3DShapeLayout::AutoRingFactor(int k) {
    static constexpr float kTable[] = {0.f, 0.f, 0.5f, 0.67f, 1.0f, 1.05f, 1.15f};
    if (k <= 0) return 0.f;
    if (k <= 6) return kTable[k];
    // Past the table each further item adds 0.14, so 8 items give 1.43.
    return 1.15f + 0.14f * static_cast<float>(k - 6);
}

std::vector<Vector3> Bhv3DShapeLayout::GetPositions(int childCount, const TowerInfo& info, const Vector3& cell,
                                                    Shape shape) {
    std::vector<Vector3> points;
    if (childCount <= 0) return points;
    const int bottom =
        info.autoSize ? GetFitTowerBottomCount(childCount, info.bottomCount, info.offsetCount) : info.bottomCount;
    const std::vector<int> heights = GetTowerHeights(childCount, bottom, info.offsetCount);

    // Rank of each distinct level size, in order of first appearance.
    std::vector<int> sizes;
    auto rankOf = [&sizes](int k) {
        auto it = std::find(sizes.begin(), sizes.end(), k);
        return static_cast<int>(it - sizes.begin());
    };
    // Levels of equal size share a rank, and with it their radius and spin, so repeated levels
    // stand straight above each other.
    for (int k : heights) {
        if (std::find(sizes.begin(), sizes.end(), k) == sizes.end()) sizes.push_back(k);
    }

    float bottomRadius = info.bottomRadius;
    float step = info.offsetRadius;
    // The bottom row is as wide as its items' cells and each further rank is one cell narrower.
    // With offsetCount 1 the items of every full row thus stay one cell apart.
    if (info.autoSize && shape != Shape::Tower) {
        bottomRadius = static_cast<float>(bottom) * cell.x;
        step = cell.x;
    }
    const int levels = static_cast<int>(heights.size());
    for (int level = 0; level < levels; ++level) {
        const int k = heights[static_cast<std::size_t>(level)];
        const int rank = rankOf(k);
        float radius = bottomRadius - static_cast<float>(rank) * step;
        // The factor is a diameter, hence the half: 4 items get a radius of half a cell. From 13
        // items on, the cap of one cell holds.
        if (info.autoSize && shape == Shape::Tower) radius = std::min(cell.x * AutoRingFactor(k) / 2.f, cell.x);
        const float lift = cell.y * static_cast<float>(level);
        if (shape == Shape::Tower) {
            if (k == 1) {
                points.emplace_back(0.f, lift, 0.f);
                continue;
            }
            const float spin = -info.offsetTowerSpin * static_cast<float>(rank);
            for (int i = 0; i < k; ++i) {
                const float a = (360.f * static_cast<float>(i) / static_cast<float>(k) + spin) * engine::kDeg2Rad;
                points.emplace_back(std::cos(a) * radius, lift, std::sin(a) * radius);
            }
            continue;
        }
        const bool plane = shape == Shape::Plane;
        // For rows the radius serves as the full width, and the floor of one cell keeps it from
        // reaching zero or below.
        const float w = std::max(radius, plane ? cell.z : cell.x);
        const float y = plane ? 0.f : lift;
        // Centres the rows on z = 0: three levels lie at -cell.z, 0 and cell.z.
        const float z = plane ? cell.z * (static_cast<float>(level) - static_cast<float>(levels - 1) / 2.f) : 0.f;
        if (k == 1) {
            points.emplace_back(0.f, y, z);
            continue;
        }
        for (int i = 0; i < k; ++i) {
            // Puts each item in the middle of its equal share of the width: 4 items over a width
            // of 4 lie at -1.5, -0.5, 0.5 and 1.5.
            const float x = ((static_cast<float>(i) + 0.5f) / static_cast<float>(k) - 0.5f) * w;
            points.emplace_back(x, y, z);
        }
    }
    return points;
}

void Bhv3DShapeLayout::CalculatePositions() {
    _tempList = GetPositions(transform()->childCount(), towerInfo, cellSize, shape);
    _sortPosition = _tempList;
}

void Bhv3DShapeLayout::UpdateLayout() {
    const std::vector<engine::Transform*> children = transform()->children();
    for (engine::Transform* child : children) child->SetPosition(Vector3(999, 999, 999));
    // The stored list may be longer than the children, through spare places, or shorter, if some
    // joined since it was computed; those beyond it stay parked far away.
    const std::size_t n = std::min(children.size(), _sortPosition.size());
    for (std::size_t i = 0; i < n; ++i) children[i]->SetLocalPosition(_sortPosition[i]);
}
