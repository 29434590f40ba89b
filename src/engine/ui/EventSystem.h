#pragma once
// The UI event system: turns pointer input (press, move, release at screen positions, per
// pointer id) into UI events on the topmost graphic that accepts raycasts, and answers whether
// a pointer is over the UI (the world's tap path ignores taps that are).
//
// Input comes through the small interface below (PointerDown / PointerMove / PointerUp, text and
// keys for the focused field), so tests, tools and any input layer can feed it. When the render
// system has a window, the event system listens to its SDL events itself (mouse as pointer
// kMousePointerId, fingers by finger id), so nothing else needs wiring.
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
class Window;

class EventSystem : public EngineSystem {
public:
    // Before the render system (1000): canvases are placed before they are drawn, and the
    // window listener is attached before the render system pumps the frame's events.
    static constexpr int kOrder = 900;
    static constexpr int kMousePointerId = -1;
    static EventSystem& Get() { return Engine::Get().System<EventSystem>(); }
    static EventSystem* current() { return Engine::Get().FindSystem<EventSystem>(); }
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
    Vector2 WindowToScreen(float x, float y) const;

    std::vector<Canvas*> canvases_;
    std::uint64_t nextCanvas_ = 1;
    std::map<int, PointerEventData> pointers_;
    std::map<int, std::vector<Ref<GameObject>>> hovered_;
    Ref<GameObject> selected_;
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
