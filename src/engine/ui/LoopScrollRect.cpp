/*
 * Shows a long list with about as many row objects as fit in the view. LateUpdate lets the base
 * scroll view move the content, then works out which indices are visible; rows that left go to a
 * pool, and incoming indices take a row from it or a new copy of the template. Content length and
 * row positions are computed from the template's size, so rows are treated as equally long.
 * Callers set totalCount before RefillCells, because the layout, the scroll range and the visible
 * range depend on it.
 */
#include "engine/ui/LoopScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Prefab.h"

namespace engine {

// The rows in use, the pool and the counter stay with the original, so a copy starts without rows
// and makes its own. Both share one data source.
LoopScrollRect::LoopScrollRect(const LoopScrollRect& o)
    : ScrollRect(o), cellTemplate(o.cellTemplate), dataSource(o.dataSource), totalCount(o.totalCount),
      spacing(o.spacing), paddingStart(o.paddingStart), paddingEnd(o.paddingEnd) {}

// Length of one row along the scroll axis. Without a template, or with one that has no
// RectTransform, it is 0, and UpdateCells then shows nothing new.
float LoopScrollRect::CellSize() const {
    GameObject* t = cellTemplate.Get();
    const auto* rt = t ? dynamic_cast<const RectTransform*>(t->transform()) : nullptr;
    if (!rt) return 0.f;
    return verticalList() ? rt->rect().height : rt->rect().width;
}

void LoopScrollRect::LayoutContent() {
    RectTransform* c = content.Get(gameObject());
    if (!c) return;
    const int a = verticalList() ? 1 : 0;
    const float cell = CellSize();
    const int n = std::max(totalCount, 0);
    // Gaps lie only between rows, so there is one fewer than rows, and none for an empty list.
    // Three rows of 100 with spacing 10 and paddings of 5 give 10 + 300 + 20 = 330.
    const float length = paddingStart + paddingEnd + n * cell + std::max(n - 1, 0) * spacing;
    // The content hangs from the view's start edge (top, or left) and spans the other axis.
    if (a == 1) {
        c->SetAnchors({0, 1}, {1, 1});
        c->SetPivot({0.5f, 1});
        c->SetSizeDelta({0, length});
    } else {
        c->SetAnchors({0, 0}, {0, 1});
        c->SetPivot({0, 0.5f});
        c->SetSizeDelta({length, 0});
    }
}

// Reuses the row pooled last; an entry that no longer yields an object is dropped and the next one
// tried. Only an empty pool leads to a new copy. Null means the template or the content is absent.
GameObject* LoopScrollRect::TakeCell() {
    while (!pool_.empty()) {
        GameObject* g = pool_.back().Get();
        pool_.pop_back();
        if (g) return g;
    }
    GameObject* t = cellTemplate.Get();
    RectTransform* c = content.Get(gameObject());
    if (!t || !c) return nullptr;
    GameObject* g = Instantiate(t, c, false);
    ++created_;
    return g;
}

void LoopScrollRect::PlaceCell(GameObject* cell, int index) {
    auto* rt = dynamic_cast<RectTransform*>(cell->transform());
    if (!rt) return;
    const float size = CellSize();
    const float start = paddingStart + index * (size + spacing);
    if (verticalList()) {
        rt->SetAnchors({0, 1}, {1, 1});
        rt->SetSizeDelta({0, size});
        // The offset is measured to the pivot, and y points up, so rows further down get more
        // negative values. With start 110, size 100 and pivot 0.5 the row sits at -160.
        rt->SetAnchoredPosition({0, -start - size * (1.f - rt->pivot().y)});
    } else {
        rt->SetAnchors({0, 0}, {0, 1});
        rt->SetSizeDelta({size, 0});
        rt->SetAnchoredPosition({start + size * rt->pivot().x, 0});
    }
}

void LoopScrollRect::Fill(GameObject* cell, int index) {
    if (dataSource) {
        dataSource->ProvideData(cell->transform(), index);
    } else {
        cell->SendMessage("ScrollCellIndex", std::any(index), false);
    }
}

void LoopScrollRect::UpdateCells(bool refillAll) {
    RectTransform* c = content.Get(gameObject());
    RectTransform* view = viewRect();
    if (!c || !view) return;
    const float cell = CellSize();
    if (cell <= 0.f) {
        if (totalCount > 0 && cellTemplate) Log::Warning("LoopScrollRect: the row template has no size");
        return;
    }
    if (GameObject* t = cellTemplate.Get(); t && t->activeSelf()) t->SetActive(false);
    UpdateBounds();
    // How far the content's start edge is past the view's start edge.
    const bool v = verticalList();
    const float scrolled = v ? contentBounds_.max.y - viewBounds_.max.y : viewBounds_.min.x - contentBounds_.min.x;
    const float viewLength = v ? viewBounds_.size().y : viewBounds_.size().x;
    const float pitch = cell + spacing;
    // With rows of 100, spacing 10, paddingStart 20, a view of 300 and 250 scrolled, first is
    // floor(230 / 110) = 2 and last is floor(530 / 110) = 4. An empty list gives last = -1, so the
    // loop below does not run.
    int first = static_cast<int>(std::floor((scrolled - paddingStart) / pitch));
    int last = static_cast<int>(std::floor((scrolled + viewLength - paddingStart) / pitch));
    first = std::max(first, 0);
    last = std::min(last, totalCount - 1);

    // Rows out of view go back to the pool first, so the incoming ones can reuse them.
    for (auto it = active_.begin(); it != active_.end();) {
        GameObject* g = it->second.Get();
        if (!g || it->first < first || it->first > last) {
            if (g) {
                g->SetActive(false);
                pool_.emplace_back(g);
            }
            it = active_.erase(it);
        } else {
            ++it;
        }
    }
    for (int i = first; i <= last; ++i) {
        auto it = active_.find(i);
        if (it != active_.end()) {
            // A row that stays in view keeps its contents unless a refill is asked for; a row that
            // comes in is filled regardless, since a pooled one still shows its former item.
            if (refillAll) Fill(it->second.Get(), i);
            continue;
        }
        GameObject* g = TakeCell();
        if (!g) return;
        PlaceCell(g, i);
        g->SetActive(true);
        active_[i] = g;
        Fill(g, i);
    }
}

void LoopScrollRect::ClearCells() {
    for (auto& [i, r] : active_) {
        if (GameObject* g = r.Get()) {
            g->SetActive(false);
            pool_.emplace_back(g);
        }
    }
    active_.clear();
    // The count is reset too, so a caller has to set totalCount after this call, not before it.
    totalCount = 0;
    StopMovement();
    LayoutContent();
}

void LoopScrollRect::RefillCells(int startIndex) {
    StopMovement();
    // The content needs its new length before scrolling, because ScrollToCell clamps against the
    // content bounds.
    LayoutContent();
    ScrollToCell(startIndex);
    UpdateCells(true);
}

void LoopScrollRect::RefreshCells() { UpdateCells(true); }

void LoopScrollRect::ScrollToCell(int index) {
    RectTransform* c = content.Get(gameObject());
    if (!c) return;
    index = std::clamp(index, 0, std::max(totalCount - 1, 0));
    // Row 0 scrolls to 0 rather than to paddingStart, so the leading padding stays visible. With
    // padding 20 and a pitch of 110, row 3 gives 350.
    const float offset = index > 0 ? paddingStart + index * (CellSize() + spacing) : 0.f;
    Vector2 ap = c->anchoredPosition();
    if (verticalList()) ap.y = offset;
    else ap.x = -offset;
    c->SetAnchoredPosition(ap);
    // Clamp into range when the list ends before the view does.
    UpdateBounds();
    SetContentAnchoredPosition(c->anchoredPosition() + CalculateOffset({0, 0}));
}

void LoopScrollRect::LateUpdate() {
    ScrollRect::LateUpdate();
    UpdateCells(false);
}

}  // namespace engine
