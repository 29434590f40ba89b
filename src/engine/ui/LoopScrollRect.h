#pragma once
// A recycling scroll list: a scroll view over `totalCount` rows of one template, where only the
// rows in view exist; a row scrolled out is reused for the row coming in. Each row shown is
// filled by the data source (or, without one, told its index by the message "ScrollCellIndex"
// with an int). Vertical unless the view scrolls horizontally only.
//
//   list->ClearCells();
//   list->dataSource = std::make_shared<LoopScrollArraySource<Row>>(rows);  // "ScrollCellContent"
//   list->totalCount = static_cast<int>(rows.size());
//   list->RefillCells(0);
#include <any>
#include <map>
#include <memory>
#include <vector>

#include "engine/ui/ScrollRect.h"

namespace engine {

class LoopScrollDataSource {
public:
    virtual ~LoopScrollDataSource() = default;
    virtual void ProvideData(Transform* cell, int index) = 0;
};

// Rows from an array: each row shown gets the message "ScrollCellContent" with its item.
template <class T>
class LoopScrollArraySource : public LoopScrollDataSource {
public:
    explicit LoopScrollArraySource(std::vector<T> rows) : items(std::move(rows)) {}
    std::vector<T> items;
    void ProvideData(Transform* cell, int index) override {
        if (index < 0 || static_cast<std::size_t>(index) >= items.size()) return;
        cell->gameObject()->SendMessage("ScrollCellContent", std::any(items[static_cast<std::size_t>(index)]));
    }
};

class LoopScrollRect : public ScrollRect {
public:
    JJ_COPYABLE(LoopScrollRect)
    LoopScrollRect() = default;
    LoopScrollRect(const LoopScrollRect& o);

    // The row template (kept inactive); rows are its copies under the content.
    Ref<GameObject> cellTemplate;
    std::shared_ptr<LoopScrollDataSource> dataSource;
    int totalCount = 0;
    float spacing = 0.f;
    float paddingStart = 0.f;  // before the first row (top, or left)
    float paddingEnd = 0.f;

    // Removes every row (they go back to the pool) and empties the list.
    void ClearCells();
    // Lays the list out for totalCount rows with row `startIndex` at the start of the view.
    void RefillCells(int startIndex = 0);
    // Fills the rows in view again (the data changed, the count did not).
    void RefreshCells();
    // Moves the view so row `index` is at its start.
    void ScrollToCell(int index);

    // The rows now in use, by index.
    const std::map<int, Ref<GameObject>>& activeCells() const { return active_; }
    // Row objects made so far (in use and pooled).
    int createdCells() const { return created_; }

    void LateUpdate() override;

private:
    bool verticalList() const { return vertical || !horizontal; }
    float CellSize() const;
    void LayoutContent();
    void UpdateCells(bool refillAll);
    GameObject* TakeCell();
    void PlaceCell(GameObject* cell, int index);
    void Fill(GameObject* cell, int index);

    std::map<int, Ref<GameObject>> active_;
    std::vector<Ref<GameObject>> pool_;
    int created_ = 0;
};

}  // namespace engine
