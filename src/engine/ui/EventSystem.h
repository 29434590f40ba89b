#pragma once
// The UI event system: turns pointer input (press, move, release at screen positions, per
// pointer id) into UI events on the topmost graphic that accepts raycasts, and answers whether
// a pointer is over the UI (the world's tap path ignores taps that are).
//
// Input comes through the small interface below (PointerDown / PointerMove / PointerUp, text and
// keys for the focused field), so tests, tools and any input layer can feed it. When the engine
// has an InputSystem, the event system takes its pointer stream (the left button and fingers)
// and fills its "is pointer over UI" hook, so taps on the UI never reach colliders below. When
// the render system has a window, the event system also listens to its SDL events: text and
// keys always, pointer events only while no InputSystem takes them.
//
// Hits: over every canvas that draws itself and has an enabled GraphicRaycaster, the graphics
// with raycastTarget whose canvas groups block raycasts and whose masks contain the point; the
// topmost is the one drawn last (highest sorting order, then later registered canvas, then
// later in hierarchy order).
#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/EventInterfaces.h"

namespace engine {

class Canvas;
class InputSystem;
class Window;
struct PointerEvent;

class EventSystem : public EngineSystem {
public:
    // Before the input system (-1000): it is hooked to the input stream before the frame's
    // pointer events are read, and (being before the render system) places canvases before
    // they are drawn and listens to the window before the frame's events are pumped.
    static constexpr int kOrder = -1100;
    static constexpr int kMousePointerId = -1;
    static EventSystem& Get() { return Engine::Get().System<EventSystem>(); }
    static EventSystem* current() { return Engine::Get().FindSystem<EventSystem>(); }
    EventSystem();
    ~EventSystem() override;

    // ---- input (screen pixels, origin bottom-left) ----
    void PointerDown(int pointerId, Vector2 screenPosition);
    void PointerMove(int pointerId, Vector2 screenPosition);
    void PointerUp(int pointerId, Vector2 screenPosition);
    // A pointer that went away without a release (a cancelled touch, the window lost focus):
    // ends its drag, no click.
    void PointerCancel(int pointerId);
    void Scroll(Vector2 screenPosition, Vector2 delta);
    // Press and release at one point: a tap.
    void Tap(Vector2 screenPosition, int pointerId = 0);
    // Typed text and editing keys go to the selected object.
    void TextInput(const std::string& utf8);
    void KeyInput(UIKey key);
    // Events of the window (what the built-in listener calls); usable directly by tools.
    void HandleSdlEvent(const SDL_Event& event);
    // Listen to the render system's window (on by default).
    bool listenToWindow = true;

    // ---- queries ----
    // The topmost hit at a screen point; false when nothing of the UI is there.
    bool Raycast(Vector2 screenPosition, RaycastResult& result) const;
    // Every hit, topmost first.
    std::vector<RaycastResult> RaycastAll(Vector2 screenPosition) const;
    // Whether the pointer was over a UI element at its last event (kept after its release, so a
    // tap that ended on the UI reads as over the UI until that pointer moves again).
    bool IsPointerOverGameObject(int pointerId = kMousePointerId) const;
    // The same for any pointer now pressed or, with none pressed, the mouse.
    bool IsPointerOverUI() const;
    // Whether a screen point is over the UI, without any pointer state.
    bool IsPointOverUI(Vector2 screenPosition) const;
    const PointerEventData* pointer(int pointerId) const;

    // Pointer movement (screen pixels) before a press turns into a drag.
    float pixelDragThreshold = 10.f;

    GameObject* currentSelectedGameObject() const { return selected_.Get(); }
    void SetSelectedGameObject(GameObject* obj);

    // ---- canvases (kept by the canvases themselves) ----
    std::uint64_t AddCanvas(Canvas* canvas);
    void RemoveCanvas(Canvas* canvas);
    const std::vector<Canvas*>& canvases() const { return canvases_; }
    // Places every root canvas for the current screen.
    void UpdateCanvases();

    void OnInput() override;
    void OnRender() override;

private:
    PointerEventData& Data(int pointerId);
    void UpdateEnter(PointerEventData& data, GameObject* target);
    void ProcessDrag(PointerEventData& data);
    void AttachWindow();
    void AttachInput();
    void HandlePointerEvent(const PointerEvent& e);
    Vector2 WindowToScreen(float x, float y) const;

    std::vector<Canvas*> canvases_;
    std::uint64_t nextCanvas_ = 1;
    std::map<int, PointerEventData> pointers_;
    std::map<int, std::vector<Ref<GameObject>>> hovered_;
    Ref<GameObject> selected_;
    InputSystem* input_ = nullptr;
    Window* window_ = nullptr;
    std::uint32_t windowId_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Runs a handler on the first object from `target` upward that has it (active and enabled
// components only). Returns that object, or nullptr.
template <class Handler, class Fn>
GameObject* ExecuteHierarchy(GameObject* target, Fn&& fn);
// The first object from `target` upward with an active, enabled Handler, or nullptr.
template <class Handler>
GameObject* GetEventHandler(GameObject* target);
// Runs a handler on every active, enabled Handler component of `target` only.
template <class Handler, class Fn>
bool Execute(GameObject* target, Fn&& fn);

}  // namespace engine

#include "engine/ui/EventSystem.inl"
