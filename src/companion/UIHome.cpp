/*
 * Links the tab bar to the panels: a tab change makes one panel visible and has it fill itself.
 * Awake wires the listener and gives the panels their link back to the home, and Start then opens
 * tab 0 through the same path as a later change.
 */
#include "companion/UIHome.h"

#include "companion/BaseHomePanel.h"
#include "companion/EpGameManager.h"
#include "companion/UITabGroup.h"
#include "data/URLConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Empty {

void UIHome::Awake() {
    engine::Ref<UIHome> self(this);
    if (tabGroup) tabGroup->onTabChange.AddListener([self](int index) {
        if (self) self->OnTabChange(index);
    });
    if (title) title->SetText(URLConfig::gameName);
    if (panelRoot) {
        for (BaseHomePanel* p : panelRoot->gameObject()->GetComponentsInChildren<BaseHomePanel>(true)) p->home = this;
    }
}

void UIHome::Start() {
    const engine::Color c = EpGameManager::ChangeColor();
    color_r = c.r;
    color_g = c.g;
    color_b = c.b;
    color_a = c.a;
    if (topImage) topImage->SetColor(c);
    OnTabChange(0);
}

void UIHome::OnTabChange(int index) {
    if (!panelRoot) {
        engine::Log::Warning("UIHome: no panel switcher");
        return;
    }
    // The switch comes first because the panel is then read back as the active child. The same
    // index goes to Init, so the panels must stand in tab order.
    panelRoot->SetIndex(index);
    engine::GameObject* active = panelRoot->GetActiveChild();
    BaseHomePanel* panel = active ? active->GetComponent<BaseHomePanel>() : nullptr;
    if (!panel) {
        engine::Log::Warning("UIHome: tab " + std::to_string(index) + " has no panel");
        return;
    }
    panel->Init(index);
}

}  // namespace Empty
