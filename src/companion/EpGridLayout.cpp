/*
 * Places active children by hand from their order in the hierarchy, and switches the canvas
 * between fitting its width and its height. Both checks run each frame in LateUpdate, but the grid
 * is laid out again only when its count of active children differs from the last layout.
 */
#include "companion/EpGridLayout.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

namespace Empty {

void EpGridLayout::LateUpdate() {
    int active = 0;
    for (engine::Transform* c : transform()->children()) active += c->gameObject()->activeSelf() ? 1 : 0;
    // Only the count is compared: after changing the cell size, spacing or columns, call Relayout
    // directly.
    if (active != laidOut_) Relayout();
}

void EpGridLayout::Relayout() {
    std::vector<engine::RectTransform*> cells;
    for (engine::Transform* c : transform()->children()) {
        if (!c->gameObject()->activeSelf()) continue;
        if (auto* rt = dynamic_cast<engine::RectTransform*>(c)) cells.push_back(rt);
    }
    laidOut_ = static_cast<int>(cells.size());
    // Zero or negative columns count as one, which also keeps the divisions below valid.
    const int cols = columns > 0 ? columns : 1;
    auto* own = dynamic_cast<engine::RectTransform*>(transform());
    const float top = own ? own->size().y / 2 : 0.f;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const int row = static_cast<int>(i) / cols;
        const int col = static_cast<int>(i) % cols;
        // A short last row is centred by its own width. With 6 cells in 4 columns, row 1 holds 2:
        // width 492, so x is -126 and 126.
        const int inRow = std::min(cols, laidOut_ - row * cols);
        const float width = inRow * cellSize.x + (inRow - 1) * spacing.x;
        const float x = -width / 2 + cellSize.x / 2 + col * (cellSize.x + spacing.x);
        const float y = top - cellSize.y / 2 - row * (cellSize.y + spacing.y);
        cells[i]->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        cells[i]->SetSizeDelta(cellSize);
        cells[i]->SetAnchoredPosition({x, y});
    }
}

void EpCanvasFit::LateUpdate() {
    auto* scaler = gameObject()->GetComponent<engine::CanvasScaler>();
    if (!scaler) return;
    const float reference = static_cast<float>(engine::Screen::kReferenceWidth) / engine::Screen::kReferenceHeight;
    scaler->matchWidthOrHeight = engine::Screen::aspect() > reference ? 1.f : 0.f;
}

}  // namespace Empty
