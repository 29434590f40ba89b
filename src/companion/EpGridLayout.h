#pragma once
// Lays the active children of its object out in rows of `columns` cells, centred, from the top.
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace Empty {

class EpGridLayout : public engine::Component {
public:
    JJ_COPYABLE(EpGridLayout)

    int columns = 4;
    engine::Vector2 cellSize{240, 290};
    engine::Vector2 spacing{12, 16};

    void Relayout();
    void LateUpdate() override;

private:
    int laidOut_ = -1;
};

// Keeps the 9:16 layout whole on any window: the canvas follows the width on screens narrower
// than 9:16 and the height on wider ones.
class EpCanvasFit : public engine::Component {
public:
    JJ_COPYABLE(EpCanvasFit)
    void Awake() override { LateUpdate(); }
    void LateUpdate() override;
};

}  // namespace Empty
