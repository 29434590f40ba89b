#pragma once
// One row of an entry's list: its name and its text; tapped, it opens the text in full.
#include <string>

#include "data/CSVTypeData.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace Empty {

class CellDetail : public engine::Component {
public:

    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> deatialText;
    std::string curTitle;
    std::string curDeatial;

    void Init(const VellUtils::EasyCSV::CSVTypeData& row);
    // Filled by the recycling list ("ScrollCellContent").
    void ScrollCellContent(const VellUtils::EasyCSV::CSVTypeData& row) { Init(row); }
    void OnTouchCell();

    void Awake() override;
};

}  // namespace Empty
