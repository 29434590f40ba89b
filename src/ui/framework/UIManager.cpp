/*
 * Switches windows on, copies them from templates, blocks touches and passes clicks on to window
 * components. Awake publishes the instance, applies the start visibility and makes sure a blocker
 * exists, which the lock methods then move last and toggle. Timed unlocking goes through a handler
 * registered by name. Button and toggle listeners hold only Refs, so they look their window up
 * again at each event. The click cool-downs advance only when RefreshClickDelay is called.
 */
#include "ui/framework/UIManager.h"

#include <algorithm>
#include <any>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

// Reuses a component the object already has, so setting up the same root twice adjusts it rather
// than adding a second one.
template <class C>
C* GetOrAdd(engine::GameObject* go) {
    if (C* c = go->GetComponent<C>()) return c;
    return go->AddComponent<C>();
}

// The live components of an object, taken before any of them runs (a handler may change them).
std::vector<engine::Ref<engine::Component>> ComponentsOf(const engine::GameObject* go) {
    std::vector<engine::Ref<engine::Component>> out;
    for (const auto& c : go->components()) out.emplace_back(c.get());
    return out;
}

}  // namespace

void UIManager::Awake() {
    Instance = this;
    // The name must match the string LockUserTouch(float) passes to Invoke.
    RegisterHandler("UnlockUserTouch", [this] { UnlockUserTouch(); });

    if (hideOnStart) {
        const auto children = transform()->children();
        for (engine::Transform* child : children) {
            engine::GameObject* go = child->gameObject();
            // Compares by identity. An entry whose object is gone reads null and matches no child.
            const bool enter = std::any_of(mEnterList.begin(), mEnterList.end(),
                                           [go](const engine::Ref<engine::GameObject>& r) { return r.Get() == go; });
            go->SetActive(enter);
        }
    }
    if (!mBlocker) mBlocker = CreateBlocker(kBlockerSortingOrder);
    // An assigned blocker may have been saved active; this makes the scene start unlocked.
    LockUserTouch(false);
}

engine::GameObject* UIManager::CopyTemplate(const engine::GameObject* templ) {
    engine::GameObject* copy = engine::Instantiate(templ, transform(), false);
    if (!copy) return nullptr;
    engine::Transform* t = copy->transform();
    t->SetAsLastSibling();
    t->SetLocalScale({1, 1, 1});
    t->SetLocalRotation(engine::Quaternion(1, 0, 0, 0));
    t->SetLocalPosition({0, 0, 0});
    // Offsets come after the local position because both describe where a rect sits and the later
    // write counts. Zero offsets put the edges exactly on the anchors.
    if (auto* rt = dynamic_cast<engine::RectTransform*>(t)) {
        rt->SetOffsetMin({0, 0});
        rt->SetOffsetMax({0, 0});
    }
    return copy;
}

// ---------------------------------------------------------------- touch blocker

void UIManager::LockUserTouch(bool _lock) {
    engine::GameObject* blocker = mBlocker.Get();
    if (!blocker) return;
    // Windows copied from templates are also placed last, so the blocker has to be moved again at
    // every lock.
    blocker->transform()->SetAsLastSibling();
    blocker->SetActive(_lock);
}

void UIManager::LockUserTouch(float time) {
    engine::GameObject* blocker = mBlocker.Get();
    if (!blocker) return;
    blocker->transform()->SetAsLastSibling();
    blocker->SetActive(true);
    // Each call schedules its own unlock. With 0.2 s locks at times 0 and 0.1, the first unlock
    // hides the blocker at 0.2, not at 0.3.
    Invoke("UnlockUserTouch", time);
}

void UIManager::UnlockUserTouch() {
    if (engine::GameObject* blocker = mBlocker.Get()) blocker->SetActive(false);
}

engine::GameObject* UIManager::CreateBlocker(int /*sortingOrder*/) {
    engine::Transform* parent = transform();
    // Parented to the canvas rather than the manager, so the blocker covers the whole canvas even
    // if the manager's own rect is smaller.
    if (engine::Canvas* canvas = gameObject()->GetComponentInParent<engine::Canvas>()) {
        parent = canvas->transform();
    } else {
        engine::Log::Warning("UIManager: no canvas at or above " + gameObject()->name() +
                             "; the blocker sits under the manager and catches nothing");
    }
    engine::GameObject* go = engine::GameObject::Create(kBlockerName, parent);
    // Hidden while it is put together, so no half-built blocker ever takes part in a frame.
    go->SetActive(false);
    auto* rt = go->UseTransform<engine::RectTransform>();
    auto* canvas = go->AddComponent<engine::Canvas>();
    // Without the override the nested canvas would sort with its parent and the order below would
    // have no effect.
    canvas->overrideSorting = true;
    canvas->sortingOrder = kBlockerSortingOrder;
    go->AddComponent<engine::GraphicRaycaster>()->ignoreReversedGraphics = true;
    // Alpha 0 keeps the image unseen while still giving the raycaster a graphic to hit.
    go->AddComponent<engine::Image>()->SetColor(engine::Color(1, 1, 1, 0));
    // Zero inset and zero size leave no offsets on either axis. The anchors are stretched
    // afterwards, because placing a rect by an edge sets the anchors of that axis itself.
    rt->SetInsetAndSizeFromParentEdge(engine::RectTransform::Edge::Left, 0, 0);
    rt->SetInsetAndSizeFromParentEdge(engine::RectTransform::Edge::Top, 0, 0);
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    go->AddComponent<engine::Button>();
    return go;
}

void UIManager::SetupSortingOrder(engine::GameObject* uiRoot, bool blocker, int sortingOrder) {
    if (!uiRoot) {
        engine::Log::Warning("UIManager.SetupSortingOrder: no object");
        return;
    }
    auto* canvas = GetOrAdd<engine::Canvas>(uiRoot);
    auto* raycaster = GetOrAdd<engine::GraphicRaycaster>(uiRoot);
    GetOrAdd<engine::CanvasGroup>(uiRoot);
    // When blocker is false the raycaster stays on the object but is switched off, so a later call
    // can turn it back on.
    raycaster->SetEnabled(blocker);
    canvas->overrideSorting = true;
    canvas->sortingOrder = sortingOrder;
}

// ---------------------------------------------------------------- click wiring

void UIManager::AddBtnListener(engine::Transform* trsRoot) {
    if (!trsRoot) {
        engine::Log::Warning("UIManager.AddBtnListener: no root");
        return;
    }
    // Refs rather than raw pointers: the listener lives on the button and may fire after the
    // window is gone, in which case it returns early.
    const engine::Ref<engine::GameObject> root(trsRoot->gameObject());
    for (engine::Button* button : root->GetComponentsInChildren<engine::Button>(true)) {
        const engine::Ref<engine::GameObject> target(button->gameObject());
        button->onClick.AddListener([root, target] {
            engine::GameObject* btn = target.Get();
            engine::GameObject* window = root.Get();
            if (!btn || !window) return;
            engine::Log::Info("AddBtnListener  target.name = " + btn->name());
            bool direct = false;
            for (const auto& ref : ComponentsOf(window)) {
                engine::Component* c = ref.Get();
                // An earlier handler in this loop may have destroyed a later component, so each
                // one is checked just before its turn.
                if (!c || c->IsDestroying()) continue;
                if (auto* h = dynamic_cast<IUIBtnClickHandler*>(c)) {
                    direct = true;
                    h->OnBtnClick(btn);
                }
            }
            // The root is read again because a direct handler may have destroyed the window. The
            // last argument is true only when no component took the click through the interface.
            if (engine::GameObject* w = root.Get()) w->SendMessage("OnBtnClick", std::any(btn), !direct);
        });
    }
}

void UIManager::AddToggleListener(engine::Transform* trsRoot) {
    if (!trsRoot) {
        engine::Log::Warning("UIManager.AddToggleListener: no root");
        return;
    }
    for (engine::Toggle* tg : trsRoot->gameObject()->GetComponentsInChildren<engine::Toggle>(true)) {
        AddTgOnValueChangedListener(trsRoot, tg);
    }
}

void UIManager::AddTgOnValueChangedListener(engine::Transform* trsRoot, engine::Toggle* tg) {
    if (!trsRoot || !tg) {
        engine::Log::Warning("UIManager.AddTgOnValueChangedListener: no root or no toggle");
        return;
    }
    const engine::Ref<engine::GameObject> root(trsRoot->gameObject());
    const engine::Ref<engine::Toggle> toggle(tg);
    tg->onValueChanged.AddListener([root, toggle](bool) {
        engine::Toggle* t = toggle.Get();
        engine::GameObject* window = root.Get();
        if (!t || !window) return;
        bool direct = false;
        // Delivered like button clicks: a snapshot of the components, interface handlers first,
        // then the named message.
        for (const auto& ref : ComponentsOf(window)) {
            engine::Component* c = ref.Get();
            if (!c || c->IsDestroying()) continue;
            if (auto* h = dynamic_cast<IUIToggleHandler*>(c)) {
                direct = true;
                h->OnToggle(t);
            }
        }
        if (engine::GameObject* w = root.Get()) w->SendMessage("OnToggle", std::any(t), !direct);
    });
}

// ---------------------------------------------------------------- queries

// The input system's own question before a world tap, which the UI event system answers.
bool UIManager::IsTouchedUI() {
    const engine::InputSystem* input = engine::Engine::Get().FindSystem<engine::InputSystem>();
    if (!input) return false;
    if (!engine::Application::IsMobilePlatform()) return input->IsPointerOverUI(engine::PointerEvent::kMouse);
    // Guards front() below, which must not be called on an empty list.
    if (input->touches().empty()) return false;
    return input->IsPointerOverUI(input->touches().front().fingerId);
}

void UIManager::RefreshDialogNums() {
    int active = 0;
    for (const engine::Transform* child : transform()->children()) {
        if (child->gameObject()->activeSelf()) ++active;
    }
    // Three active children give 2. The result is not clamped, so no active child gives -1.
    dialogNums = active - 1;
    engine::Log::Info("GameCtrl RefreshDialogNums dialogNums = " + std::to_string(dialogNums));
}

bool UIManager::IsClickDelay(const std::string& key) const {
    // A key that was never set counts as ready; find, unlike operator[], adds no entry for it.
    auto it = clickDelay.find(key);
    return it != clickDelay.end() && it->second > 0;
}

void UIManager::ResetClickDelay(const std::string& key, float dt) {
    // try_emplace leaves an existing entry alone and reports whether the key is new. That keeps
    // each key in allClickKeys once, so RefreshClickDelay subtracts the frame time once per key.
    auto [it, fresh] = clickDelay.try_emplace(key, dt);
    if (fresh) allClickKeys.push_back(key);
    else it->second = dt;
}

void UIManager::RefreshClickDelay() {
    const float dt = engine::Time::deltaTime();
    for (const std::string& key : allClickKeys) {
        float& left = clickDelay[key];
        // The value may end slightly below zero, which IsClickDelay treats as finished: 0.05 s at
        // 0.02 s per frame goes 0.03, 0.01, -0.01 and is ready after the third frame.
        if (left > 0) left -= dt;
    }
}
