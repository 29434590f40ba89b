#pragma once
// Places its children on the cells of a hexagonal board (rings around a centre cell) in its
// local x-z plane, top row first and each row from the middle outwards; children beyond the
// last cell are hidden.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

class BhvHexLayout : public engine::Component {
public:
    JJ_COPYABLE(BhvHexLayout)

    float width = 3.f;
    float innerRadius = 2.f;
    float outerRadius = 1.5f;  // scene data only
    // Rings of the board, the centre cell counted.
    int boardRadius = 2;
    float _cellSize = 1.f;
    std::vector<engine::Vector2> _posArr;

    void UpdateLayout();

    // Rings (centre included) needed for that many cells: 1, 7, 19, ... cells fit in 1, 2, 3 rings.
    static int GetHexLayoutWidth(int childCount);
    // The sorted cells of as many rings as childCount needs, on a board 2 x innerRadius wide.
    static std::vector<engine::Vector2> GetHexLayoutPositions(int childCount, float innerRadius,
                                                              float* cellSize = nullptr);
    // The sorted cells of `rings` rings; `fit` sets the spacing for a board `width` across.
    // cellSize gets the cell size h (half the distance of neighbouring cells); empty on a
    // spacing that is not a finite number.
    static std::vector<engine::Vector2> ComputeCells(int rings, float width, float fit, float* cellSize = nullptr);

private:
    // Scratch list of the cells being sorted, shared by every board.
    static std::vector<engine::Vector2> hexTiles;
};
