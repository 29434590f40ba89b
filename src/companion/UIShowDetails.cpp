/*
 * Gathers the table rows whose typeId equals the given code, in table order, and hands them to a
 * scrolling list as its data source. Title and colour are set before the list is looked for, so
 * they do not depend on it.
 */
#include "companion/UIShowDetails.h"

#include <memory>
#include <vector>

#include "companion/EpConfigManager.h"
#include "companion/EpGameManager.h"
#include "engine/core/Log.h"

namespace Empty {

using VellUtils::EasyCSV::CSVTypeData;

void UIShowDetails::Init(int code, const std::string& titleText) {
    PopStart();
    if (title) title->SetText(titleText);
    if (tap) tap->SetColor(EpGameManager::ChangeColor());
    std::vector<CSVTypeData> rows;
    const auto& all = EpConfigManager::epCSVTypeDataList;
    for (std::size_t p = 0; p < all.size(); ++p) {
        if (all[p].typeId != code) continue;
        // Rows are fetched by their place: the table numbers its ids from 0 in order.
        if (const CSVTypeData* row = EpConfigManager::GetTypeData(static_cast<int>(p))) rows.push_back(*row);
        else engine::Log::Warning("UIShowDetails: no row with id " + std::to_string(p) + " for entry code " + std::to_string(code));
    }
    engine::LoopScrollRect* list = scrollRect.Get();
    if (!list) {
        engine::Log::Warning("UIShowDetails: no list");
        return;
    }
    list->ClearCells();
    // The count is read before `rows` is moved into the source, which leaves the local vector
    // without them. Both must be in place before RefillCells.
    list->totalCount = static_cast<int>(rows.size());
    list->dataSource = std::make_shared<engine::LoopScrollArraySource<CSVTypeData>>(std::move(rows));
    list->RefillCells(0);
}

}  // namespace Empty
