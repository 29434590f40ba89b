/*
 * Turns the children of an object into tabs, with the child's position as the tab's index. Init
 * draws the current selection and binds the buttons, whose clicks lead to ToggleTab. That stores
 * the index, raises onTabChange, redraws all tabs and then calls OnButtonDown. UIGroupTab hands
 * the drawing to a callback, and UIPageHandle draws page dots and creates missing ones.
 */
#include "ui/widgets/UIBaseTab.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

using namespace engine;

void UIBaseTab::Init() {
    ForceUpdateDisplay(curIndex);
    BindButtons();
}

void UIBaseTab::ToggleTab(int index) {
    // With 3 tabs, NextTab from index 2 gives 3, which leaves every tab unselected; BackTab from 0
    // stays at 0 and is ignored.
    index = std::clamp(index, 0, transform()->childCount());
    if (index == curIndex) return;
    // Stored before the event, so a listener that reads curIndex sees the new tab.
    curIndex = index;
    onTabChange.Invoke(index);
    ForceUpdateDisplay(index);
    OnButtonDown(index);
}

void UIBaseTab::ForceUpdateDisplay(int index) {
    Transform* t = transform();
    for (int k = 0; k < t->childCount(); ++k) UpdateTabState(t->GetChild(k)->gameObject(), k == index);
}

void UIBaseTab::BindButtons() {
    Transform* t = transform();
    Ref<UIBaseTab> self(this);
    for (int k = 0; k < t->childCount(); ++k) {
        GameObject* child = t->GetChild(k)->gameObject();
        auto* button = child->GetComponent<Button>();
        if (!button) button = child->AddComponent<Button>();
        // Lets Init run again without a click selecting twice, but also drops listeners that
        // others put on the button.
        button->onClick.RemoveAllListeners();
        // The index is fixed at binding, so tabs added or reordered later need another
        // BindButtons. The Ref keeps a click from reaching a destroyed bar.
        button->onClick.AddListener([self, k] {
            if (self) self->ToggleTab(k);
        });
    }
}

void UIGroupTab::UpdateTabState(GameObject* obj, bool isSelected) {
    // Set onRefreshCell before Start, or the first drawing leaves the tabs as they are.
    if (onRefreshCell) onRefreshCell(obj, isSelected);
}

void UIGroupTab::SetInteractable(bool value) {
    for (Button* b : gameObject()->GetComponentsInChildren<Button>(true)) b->SetInteractable(value);
}

void UIPageHandle::Init(int /*page*/, int pageMax) {
    Transform* t = transform();
    // An earlier call with fewer pages may have hidden some dots, and the first must be active
    // before it is copied.
    for (int k = 0; k < t->childCount(); ++k) t->GetChild(k)->gameObject()->SetActive(true);
    if (t->childCount() > 0 && t->childCount() < pageMax) {
        GameObject* first = t->GetChild(0)->gameObject();
        while (t->childCount() < pageMax) {
            GameObject* copy = Instantiate(first, t);
            copy->transform()->SetLocalScale(Vector3(1));
            copy->transform()->SetLocalRotation(Quaternion(1, 0, 0, 0));
        }
    } else {
        // With 5 dots and 2 pages, dots 2 to 4 are hidden; the max keeps a negative page count
        // from giving a negative child index.
        for (int k = std::max(0, pageMax); k < t->childCount(); ++k) t->GetChild(k)->gameObject()->SetActive(false);
    }
    // Comes last so that fresh copies are drawn and get a click listener with their own index.
    UIBaseTab::Init();
}

void UIPageHandle::UpdateTabState(GameObject* handle, bool selected) {
    Transform* t = handle->transform();
    // A dot with children is tinted on its first child, otherwise on itself.
    GameObject* target = t->childCount() > 0 ? t->GetChild(0)->gameObject() : handle;
    if (auto* g = target->GetComponent<Graphic>()) g->SetColor(selected ? Color(1, 1, 1, 1) : Color(1, 1, 1, 0.6f));
}

void UIPageHandle::OnButtonDown(int index) {
    Transform* t = transform();
    // ToggleTab can pass the child count itself, for which there is no dot to punch.
    if (index < 0 || index >= t->childCount()) return;
    // A new punch starts from the rest scale, not from a half-finished one.
    DOKill(t->GetChild(index), true);
    DOPunchScale(t->GetChild(index), Vector3(0.1f), 0.5f, 10, 1).SetId(gameObject());
}
