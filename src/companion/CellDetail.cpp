/*
 * Fills a list row from a catalogue record and keeps copies of its name and text, so that a tap
 * can hand them to the full-text window without going back to the table. A row arrives through the
 * "ScrollCellContent" message registered on waking, or by a direct Init.
 */
#include "companion/CellDetail.h"

#include "companion/EpGameManager.h"
#include "companion/UIShowSignDetail.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"

namespace Empty {

void CellDetail::Awake() {
    RegisterHandlerOf<VellUtils::EasyCSV::CSVTypeData>(
        "ScrollCellContent", [this](const VellUtils::EasyCSV::CSVTypeData& row) { ScrollCellContent(row); });
    engine::Ref<CellDetail> self(this);
    if (auto* b = gameObject()->GetComponent<engine::Button>()) b->onClick.AddListener([self] {
        if (self) self->OnTouchCell();
    });
}

void CellDetail::Init(const VellUtils::EasyCSV::CSVTypeData& row) {
    if (title) title->SetText(row.name);
    if (deatialText) deatialText->SetText(row.description);
    curTitle = row.name;
    curDeatial = row.description;
}

void CellDetail::OnTouchCell() {
    EpGameManager* manager = EpGameManager::Instance.Get();
    UIShowSignDetail* sign = manager ? manager->OpenWindow<UIShowSignDetail>() : nullptr;
    if (!sign) {
        engine::Log::Error("CellDetail: no full-text window");
        return;
    }
    // The text goes first and the name second, the reverse of the order in Init.
    sign->Init(curDeatial, curTitle);
}

}  // namespace Empty
