/*
 * Builds a grid of cells from one tab's entries and opens the detail popup for a chosen one. Init
 * collects names, codes and descriptions, then fills or creates the cells. OnSelectType,
 * registered as a handler in Awake, turns a code back into a place in those lists.
 */
#include "companion/UIRecommend.h"

#include <algorithm>

#include "companion/CellRecommend.h"
#include "companion/EpGameManager.h"
#include "companion/UIPanelHome.h"
#include "companion/UIShowRecommendDetail.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"

namespace Empty {

void UIRecommend::Awake() {
    EpPopup::Awake();
    RegisterHandlerOf<int>("OnSelectType", [this](int code) { OnSelectType(code); });
}

void UIRecommend::Start() {
    if (cellHomePre) cellHomePre->SetActive(false);
}

void UIRecommend::Init(int index, const std::string& titleText) {
    if (title) title->SetText(titleText);
    titleName = titleText;
    if (tap) tap->SetColor(EpGameManager::ChangeColor());
    PopStart();
    index_ = index;
    CollectNames(index_, ImageNames, typeId, &descriptionList);
    engine::Transform* content = conent.Get();
    if (!content) return;
    const EpGameManager* manager = EpGameManager::Instance.Get();
    auto placed = [&](std::size_t i) {
        const std::size_t icons = manager ? manager->iconRecommend.size() : 0;
        // The code needs a place among the names, which OnSelectType looks up again, and among the
        // icons, which the detail popup shows.
        if (PlaceOf(typeId[i], ImageNames.size()) >= 0 && PlaceOf(typeId[i], icons) >= 0) return true;
        engine::Log::Warning("UIRecommend: entry code " + std::to_string(typeId[i]) + " names no place; no cell");
        return false;
    };
    if (content->childCount() > 0) {
        const std::vector<CellRecommend*> cells = content->gameObject()->GetComponentsInChildren<CellRecommend>(true);
        // Cells already under the content are refilled by position, so a second Init adds no
        // second set.
        for (std::size_t i = 0; i < cells.size() && i < ImageNames.size(); ++i)
            if (placed(i)) cells[i]->Init(ImageNames[i], typeId[i]);
        return;
    }
    if (!cellHomePre) return;
    for (std::size_t i = 0; i < ImageNames.size(); ++i) {
        if (!placed(i)) continue;
        engine::GameObject* cell = engine::Instantiate(cellHomePre.Get(), content, false);
        // Start switches the template off, so a copy has to be switched on.
        cell->SetActive(true);
        if (auto* c = cell->GetComponent<CellRecommend>()) c->Init(ImageNames[i], typeId[i]);
    }
}

void UIRecommend::OnSelectType(int code) {
    // The shorter list sets the limit, so one place serves both: with 8 names and 6 descriptions
    // the limit is 6.
    const int k = PlaceOf(code, std::min(ImageNames.size(), descriptionList.size()));
    EpGameManager* m = EpGameManager::Instance.Get();
    if (k < 0 || !m) {
        engine::Log::Warning("UIRecommend: entry code " + std::to_string(code) + " has no text");
        return;
    }
    if (UIShowRecommendDetail* d = m->OpenWindow<UIShowRecommendDetail>()) {
        const auto at = static_cast<std::size_t>(k);
        d->Init(descriptionList[at], titleName, ImageNames[at], code);
    } else {
        engine::Log::Error("UIRecommend: no recommendation detail window");
    }
}

}  // namespace Empty
