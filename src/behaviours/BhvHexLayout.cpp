/*
 * Builds hexagon cells ring by ring, sorts them into rows and sets children on them by index.
 * UpdateLayout uses the component's own settings, while GetHexLayoutPositions derives the rings
 * from a child count; both go through ComputeCells. That method works in the shared hexTiles list
 * and returns a copy, so calls must not overlap across threads.
 */
#include "behaviours/BhvHexLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

using engine::Vector2;

std::vector<Vector2> BhvHexLayout::hexTiles;

namespace {
constexpr float kSqrt3 = 1.7320508075688772f;

Vector2 Dir(float degrees) {
    const float r = degrees * engine::kDeg2Rad;
    return {std::cos(r), std::sin(r)};
}
}  // namespace

std::vector<Vector2> BhvHexLayout::ComputeCells(int rings, float width, float fit, float* cellSize) {
    // s is a hexagon's side, h half the distance between its flat sides. The board spans 3 fit - 1
    // sides across the corners and 4 fit - 2 times h across the flats, and the tighter limit wins.
    // Width 3 and fit 2 give 0.6 against about 0.577, so h is 0.5.
    const float s = std::min(width / (3.f * fit - 1.f), width / (4.f * fit - 2.f) * 2.f / kSqrt3);
    const float h = s * kSqrt3 / 2.f;
    if (!std::isfinite(h)) {
        engine::Log::Warning("BhvHexLayout: no cell size for width " + std::to_string(width) + " and inner radius " +
                             std::to_string(fit));
        return {};
    }
    if (cellSize) *cellSize = h;
    hexTiles.clear();
    hexTiles.emplace_back(0.f, 0.f);
    for (int r = 1; r < rings; ++r) {
        // Ring r adds 6 corners and r - 1 cells on each side, 6r in all: 1 + 6 + 12 makes 19 for
        // three rings.
        for (int j = 1; j <= 6; ++j) {
            const Vector2 corner = Dir(static_cast<float>(j) * 60.f + 30.f) * (2.f * static_cast<float>(r) * h);
            hexTiles.push_back(corner);
            // The side leading to the next corner runs 120 degrees on from the corner's own
            // direction.
            const Vector2 along = Dir(static_cast<float>(j + 2) * 60.f + 30.f);
            for (int k = 1; k < r; ++k) hexTiles.push_back(corner + along * (static_cast<float>(k) * 2.f * h));
        }
    }
    // Rows are told apart on a grid much finer than a cell, so rounding noise in y does not
    // split a row.
    const float grain = std::max(std::fabs(h), 1e-6f) * 1e-3f;
    auto row = [grain](const Vector2& p) { return std::lround(p.y / grain); };
    // Mirrored cells tie on their distance from the middle, so the stable sort keeps them in the
    // order they were made.
    std::stable_sort(hexTiles.begin(), hexTiles.end(), [&](const Vector2& a, const Vector2& b) {
        const long ra = row(a), rb = row(b);
        if (ra != rb) return ra > rb;
        return std::fabs(a.x) < std::fabs(b.x) - grain;
    });
    return hexTiles;
}

void BhvHexLayout::UpdateLayout() {
    std::vector<Vector2> cells = ComputeCells(boardRadius, width, innerRadius, &_cellSize);
    // A refused size leaves the previous cells, cell size and children untouched.
    if (cells.empty()) return;
    _posArr = std::move(cells);
    const std::vector<engine::Transform*> children = transform()->children();
    for (std::size_t i = 0; i < children.size(); ++i) {
        const bool placed = i < _posArr.size();
        children[i]->gameObject()->SetActive(placed);
        if (placed) children[i]->SetLocalPosition(engine::Vector3(_posArr[i].x, 0.f, _posArr[i].y));
    }
}

// Eight children do not fit in 7 cells, so they need 3 rings; zero children still give 1.
int BhvHexLayout::GetHexLayoutWidth(int childCount) {
    long long rings = 1;
    // Cells of `rings` rings: 1 + 3 r (r - 1).
    while (1 + 3 * rings * (rings - 1) < childCount) ++rings;
    return static_cast<int>(rings);
}

std::vector<Vector2> BhvHexLayout::GetHexLayoutPositions(int childCount, float innerRadius, float* cellSize) {
    const int rings = GetHexLayoutWidth(childCount);
    // Here innerRadius is the board's half width; the spacing fits the rings into it.
    return ComputeCells(rings, 2.f * innerRadius, static_cast<float>(rings), cellSize);
}
