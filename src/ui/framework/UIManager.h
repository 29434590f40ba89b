#pragma once
// The game scene's window manager. It sits on the object that holds every window as a direct
// child (inside the UI canvas) and offers: windows found by their component class (or copied
// from a template on first use), a full-screen touch blocker, the wiring of every button under
// a window to the window's one click handler, and small queries (taps on the UI, open dialogs,
// click cool-downs).
//
// Drawing order is the order of the manager's children; the manager keeps no stack and never
// closes or destroys a window itself (the windows' popup animations do).
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/ProcessState.h"

namespace engine {
class Toggle;
}

// A window may take its clicks through this instead of a named "OnBtnClick" handler: every
// button wired by AddBtnListener calls it with the button's own object.
class IUIBtnClickHandler {
public:
    virtual ~IUIBtnClickHandler() = default;
    virtual void OnBtnClick(engine::GameObject* btn) = 0;
};

// The same for toggles wired by AddToggleListener ("OnToggle").
class IUIToggleHandler {
public:
    virtual ~IUIToggleHandler() = default;
    virtual void OnToggle(engine::Toggle* tg) = 0;
};

class UIManager : public engine::Component {
public:
    static constexpr int kBlockerSortingOrder = 29999;
    static constexpr const char* kBlockerName = "[Blocker]";

    // The manager of the current scene: set when a manager is created (the newest wins); reads
    // empty once that manager is destroyed.
    static inline engine::InstanceSlot<UIManager> Instance;

    // ---- set on the scene object ----
    // Hide every child not in mEnterList when the manager is created.
    bool hideOnStart = false;
    // Window templates (scene objects or loaded prefabs); a class takes the first that carries it.
    std::vector<engine::Ref<engine::GameObject>> mTemplateList;
    // The touch blocker; built when the manager is created if none is assigned.
    engine::Ref<engine::GameObject> mBlocker;
    std::vector<engine::Ref<engine::GameObject>> mEnterList;

    // ---- state ----
    // Open dialogs as last counted by RefreshDialogNums.
    std::int32_t dialogNums = 0;
    // Remaining cool-down per click key, in seconds.
    std::unordered_map<std::string, float> clickDelay;
    // Every key ever entered in clickDelay, in order of first entry.
    std::vector<std::string> allClickKeys;

    // ---- windows ----
    // The first direct child (inactive ones included) carrying a T, set active or inactive; else
    // a copy of the first template carrying a T, placed as the last child and laid out to fill
    // the manager; nullptr when there is neither.
    template <class T>
    T* GetWindow(bool autoActive);
    template <class T>
    T* OpenWindow() {
        return GetWindow<T>(true);
    }
    // An active T on the manager's object or under it, whose own object is active.
    template <class T>
    bool IsWindowOpen() const;
    template <class T>
    engine::GameObject* GetFromTemplate() const;

    // ---- touch blocker ----
    // Shows (true) or hides the blocker, putting it over everything first.
    void LockUserTouch(bool _lock);
    // Shows the blocker and schedules its own UnlockUserTouch after `time` seconds. Locks do not
    // cancel one another: the earliest pending unlock ends the lock, a later LockUserTouch(true)
    // included.
    void LockUserTouch(float time);
    void LockUserTouch(double time) { LockUserTouch(static_cast<float>(time)); }
    void UnlockUserTouch();
    // Builds "[Blocker]" under the nearest canvas at or above the manager: its own canvas at
    // sorting order 29999 (the argument is not used), a raycaster, an invisible image covering
    // the canvas and a button that swallows the taps. Starts hidden.
    engine::GameObject* CreateBlocker(int sortingOrder);
    // Makes uiRoot a separately sorted layer: canvas, raycaster (enabled when blocker) and canvas
    // group where missing, the canvas overriding the sorting with sortingOrder.
    static void SetupSortingOrder(engine::GameObject* uiRoot, bool blocker, int sortingOrder);

    // ---- click wiring ----
    // Every button on or under trsRoot (inactive ones included) gets one listener that logs
    // "AddBtnListener  target.name = <button>" and hands the button's object to the components on
    // trsRoot's object: IUIBtnClickHandler ones directly, others by the named message
    // "OnBtnClick" (argument: engine::GameObject*). Buttons added later are not wired; each call
    // wires again.
    static void AddBtnListener(engine::Transform* trsRoot);
    // Every toggle on or under trsRoot: AddTgOnValueChangedListener.
    static void AddToggleListener(engine::Transform* trsRoot);
    // On a value change, the toggle goes to trsRoot's components: IUIToggleHandler ones
    // directly, others by the message "OnToggle" (argument: engine::Toggle*). The value is not
    // passed on.
    static void AddTgOnValueChangedListener(engine::Transform* trsRoot, engine::Toggle* tg);

    // ---- queries ----
    // Whether the pointer (off mobile: the mouse; on mobile: the first touch, false without one)
    // is over a UI element: the input system's "pointer over UI" answer, the one its world taps
    // get (the UI event system fills it). False without an input system.
    static bool IsTouchedUI();
    // dialogNums = active direct children - 1; logs "GameCtrl RefreshDialogNums dialogNums = n".
    void RefreshDialogNums();
    bool IsClickDelay(const std::string& key) const;
    void ResetClickDelay(const std::string& key, float dt);
    // Counts every running cool-down down by the frame time; whoever uses them calls it each frame.
    void RefreshClickDelay();

    void Awake() override;

private:
    // A copy of templ as the manager's last child, reset and laid out to fill the manager.
    engine::GameObject* CopyTemplate(const engine::GameObject* templ);
};

template <class T>
T* UIManager::GetWindow(bool autoActive) {
    const auto children = transform()->children();
    for (engine::Transform* child : children) {
        engine::GameObject* go = child->gameObject();
        if (go->IsDestroying()) continue;
        if (T* found = go->template GetComponent<T>()) {
            engine::Ref<T> ref(found);
            go->SetActive(autoActive);
            return ref.Get();
        }
    }
    const engine::GameObject* templ = GetFromTemplate<T>();
    if (!templ) return nullptr;
    engine::GameObject* copy = CopyTemplate(templ);
    if (!copy) return nullptr;
    engine::Ref<T> ref(copy->template GetComponent<T>());
    copy->SetActive(autoActive);
    return ref.Get();
}

template <class T>
bool UIManager::IsWindowOpen() const {
    const T* t = gameObject()->template GetComponentInChildren<T>(false);
    return t && t->gameObject()->activeSelf();
}

template <class T>
engine::GameObject* UIManager::GetFromTemplate() const {
    for (const auto& ref : mTemplateList) {
        engine::GameObject* templ = ref.Get();
        if (templ && templ->template GetComponent<T>()) return templ;
    }
    return nullptr;
}
