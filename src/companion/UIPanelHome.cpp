/*
 * Turns one catalogue tab into a grid of cells and opens the details window for a tapped one.
 * CollectNames gathers the tab's distinct names and codes into parallel lists, and Init fills
 * existing cells or makes new ones from the template. A tapped cell sends its code back up as
 * "OnSelectType", and the code's place then finds the title in the same list.
 */
#include "companion/UIPanelHome.h"

#include <algorithm>

#include "companion/CellHome.h"
#include "companion/EpConfigManager.h"
#include "companion/EpGameManager.h"
#include "companion/UIShowDetails.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"

namespace Empty {

void CollectNames(int tab, std::vector<std::string>& names, std::vector<int>& codes,
                  std::vector<std::string>* descriptions) {
    const std::vector<std::string> tabs = EpGameManager::TabNames();
    if (tab < 0 || static_cast<std::size_t>(tab) >= tabs.size()) {
        engine::Log::Warning("Companion: no catalogue tab " + std::to_string(tab));
        return;
    }
    const std::string& type = tabs[static_cast<std::size_t>(tab)];
    for (const auto& r : EpConfigManager::epCSVTypeDataList) {
        // Records that share a name give one entry, with the code and description of the first.
        if (r.type != type || std::find(names.begin(), names.end(), r.name) != names.end()) continue;
        names.push_back(r.name);
        codes.push_back(r.typeId);
        if (descriptions) descriptions->push_back(r.description);
    }
}

void UIPanelHome::Awake() {
    RegisterHandlerOf<int>("OnSelectType", [this](int code) { OnSelectType(code); });
}

void UIPanelHome::Start() {
    if (cellHomePre) cellHomePre->SetActive(false);
}

void UIPanelHome::Init(int index) {
    index_ = index;
    // The lists are not cleared, but names already held are skipped, so showing the same tab again
    // adds nothing.
    CollectNames(index_, ImageNames, typeId, nullptr);
    engine::Transform* content = conent.Get();
    if (!content) {
        engine::Log::Warning(TypeName() + ": no content");
        return;
    }
    const EpGameManager* manager = EpGameManager::Instance.Get();
    auto placed = [&](std::size_t i) {
        const int code = typeId[i];
        const std::size_t icons = manager ? manager->icon.size() : 0;
        // The code must have a place in both lists: OnSelectType finds the title by it, and the
        // cell its picture. With 4 entries, code 105 means place 4, past the last one, and gets no
        // cell.
        if (PlaceOf(code, ImageNames.size()) >= 0 && PlaceOf(code, icons) >= 0) return true;
        engine::Log::Warning(TypeName() + ": entry code " + std::to_string(code) + " (" + ImageNames[i] +
                             ") names no place among " + std::to_string(ImageNames.size()) + " entries; no cell");
        return false;
    };
    // Content that already has children is refilled, never extended: names beyond the number of
    // cells are not shown.
    if (content->childCount() > 0) {
        const std::vector<CellHome*> cells = content->gameObject()->GetComponentsInChildren<CellHome>(true);
        for (std::size_t i = 0; i < cells.size() && i < ImageNames.size(); ++i) {
            if (placed(i)) cells[i]->Init(ImageNames[i], typeId[i]);
        }
        return;
    }
    if (!cellHomePre) {
        engine::Log::Warning(TypeName() + ": no cell template");
        return;
    }
    for (std::size_t i = 0; i < ImageNames.size(); ++i) {
        if (!placed(i)) continue;
        engine::GameObject* cell = engine::Instantiate(cellHomePre.Get(), content, false);
        // Start hides the template, so a copy may begin inactive and is switched on here.
        cell->SetActive(true);
        if (auto* c = cell->GetComponent<CellHome>()) c->Init(ImageNames[i], typeId[i]);
    }
}

void UIPanelHome::OnSelectType(int code) {
    // The title is found by the code's place, not by the cell's position, so the codes must follow
    // the order of the names: 203 needs the third name.
    const int k = PlaceOf(code, ImageNames.size());
    if (k < 0) {
        engine::Log::Warning(TypeName() + ": entry code " + std::to_string(code) + " has no title");
        return;
    }
    EpGameManager* manager = EpGameManager::Instance.Get();
    UIShowDetails* details = manager ? manager->OpenWindow<UIShowDetails>() : nullptr;
    if (!details) {
        engine::Log::Error(TypeName() + ": no details window");
        return;
    }
    details->Init(code, ImageNames[static_cast<std::size_t>(k)]);
}

}  // namespace Empty
