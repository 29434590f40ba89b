/*
 * Hands the tab names to the CellTab children in order before the base class's Init runs.
 */
#include "companion/UITabGroup.h"

#include "companion/CellTab.h"
#include "companion/EpGameManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace Empty {

void UITabGroup::Init() {
    const std::vector<std::string> names = EpGameManager::TabNames();
    const std::vector<CellTab*> cells = gameObject()->GetComponentsInChildren<CellTab>(true);
    // The last cell is left out, and i + 1 keeps an empty list from wrapping below zero. With 5
    // cells and 3 names, cells 0 to 2 are named, 3 is hidden and 4 is untouched.
    for (std::size_t i = 0; i + 1 < cells.size(); ++i) {
        const bool named = i < names.size();
        cells[i]->gameObject()->SetActive(named);
        if (named) cells[i]->Init(names[i]);
    }
    UIBaseTab::Init();
}

void UITabGroup::UpdateTabState(engine::GameObject* obj, bool selected) {
    if (auto* cell = obj->GetComponent<CellTab>()) cell->SetState(selected ? 1 : 0);
}

void UITabGroup::SetInteractable(bool b) {
    for (engine::Button* button : gameObject()->GetComponentsInChildren<engine::Button>(true)) button->SetInteractable(b);
}

}  // namespace Empty
