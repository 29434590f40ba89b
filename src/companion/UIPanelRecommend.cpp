/*
 * Fills the tab's three texts from the game manager and opens a window for each of its two
 * buttons. Init stores the tab index, which "btnOther" later hands to the window it opens.
 */
#include "companion/UIPanelRecommend.h"

#include "companion/EpGameManager.h"
#include "companion/UIDati.h"
#include "companion/UIRecommend.h"
#include "engine/core/Log.h"

namespace Empty {

void UIPanelRecommend::Init(int index) {
    index_ = index;
    const EpGameManager* m = EpGameManager::Instance.Get();
    if (!m) return;
    if (recommendDatiTips) recommendDatiTips->SetText(m->recommendDatiTips);
    if (recommendTips) recommendTips->SetText(m->recommendTips);
    if (recommendTitleTips) recommendTitleTips->SetText(m->recommendTitleTips);
}

void UIPanelRecommend::OnButtonDown(const std::string& name) {
    EpGameManager* m = EpGameManager::Instance.Get();
    if (!m) return;
    // OpenWindow's result is tested before use; when no window comes back, the press is logged and
    // has no other effect.
    if (name == "btnDati") {
        if (UIDati* dati = m->OpenWindow<UIDati>()) dati->Init();
        else engine::Log::Error("UIPanelRecommend: no quiz window");
    } else if (name == "btnOther") {
        if (UIRecommend* other = m->OpenWindow<UIRecommend>()) other->Init(index_, m->recommendTitleTips);
        else engine::Log::Error("UIPanelRecommend: no recommendation window");
    }
}

}  // namespace Empty
