/*
 * Feeds pointer, text and key input from the engine's input system, the SDL window or direct calls
 * into handler calls on UI objects. OnInput places the canvases and hooks up both sources; their
 * callbacks then lead to PointerDown, PointerMove, PointerUp, PointerCancel and Scroll, which
 * raycast through the registered canvases. Press, hover and drag state lives per pointer id in
 * pointers_ and hovered_, so several fingers run independently, while one selected object is
 * shared by them and receives text and keys. Handlers may destroy objects or change the selection,
 * so state is kept in Ref handles and read again after calls.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

// Gives null when the press hit no graphic or the canvas it hit is gone, so callers must cope with
// a null camera.
Camera* PointerEventData::pressEventCamera() const {
    const Canvas* c = pointerPressRaycast.canvas.Get();
    return c ? c->eventCamera() : nullptr;
}

Camera* PointerEventData::enterEventCamera() const {
    const Canvas* c = pointerCurrentRaycast.canvas.Get();
    return c ? c->eventCamera() : nullptr;
}

// Hooks up an input system that already exists; OnInput tries again each time, so the two systems
// can be created in either order. The window waits for OnInput, which leaves time to clear
// listenToWindow.
EventSystem::EventSystem() { AttachInput(); }

// The listeners given to the input system and the window capture this and can outlive it. They
// check this flag through a weak pointer first, so a late event does nothing.
EventSystem::~EventSystem() { *alive_ = false; }

// A canvas is listed once however often it is added, but every call uses up and returns a new
// number. Numbers grow from 1 and are not reused, so a larger one means a later registration.
std::uint64_t EventSystem::AddCanvas(Canvas* canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end()) canvases_.push_back(canvas);
    return nextCanvas_++;
}

void EventSystem::RemoveCanvas(Canvas* canvas) {
    canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), canvas), canvases_.end());
}

void EventSystem::UpdateCanvases() {
    // The loop walks a copy, so a canvas registering or unregistering during placement would not
    // invalidate the iteration.
    const auto list = canvases_;
    for (Canvas* c : list) {
        if (c->isActiveAndEnabled() && c->isRootCanvas()) c->UpdateRootPlacement();
    }
}

// Listeners are checked on every call because the input system or window may have been replaced;
// both attach methods return early when nothing changed.
void EventSystem::OnInput() {
    UpdateCanvases();
    AttachInput();
    AttachWindow();
}

// Places the canvases a second time, so changes made since OnInput, such as a new screen size,
// count for drawing as well.
void EventSystem::OnRender() { UpdateCanvases(); }

// ---------------------------------------------------------------- raycasts

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screen) const {
    // Carries the canvas's registration number beside the result, since RaycastResult has no field
    // for it and the sort needs it to break ties.
    struct Hit {
        RaycastResult r;
        std::uint64_t registration;
    };
    std::vector<Hit> hits;
    std::vector<Canvas::Entry> entries;
    std::vector<Canvas::Clip> clips;
    for (Canvas* canvas : canvases_) {
        if (!canvas->isActiveAndEnabled() || !canvas->drawsItself()) continue;
        const GraphicRaycaster* raycaster = canvas->gameObject()->GetComponent<GraphicRaycaster>();
        if (!raycaster || !raycaster->enabled()) continue;
        // Placement is brought up to date before testing, so a query made between frames does not
        // measure against an old layout.
        canvas->rootCanvas()->UpdateRootPlacement();
        const Camera* cam = canvas->eventCamera();
        const Ray ray = RectTransformUtility::ScreenPointToRay(cam, screen);
        const int order = canvas->effectiveSortingOrder();
        canvas->CollectGraphics(entries, clips);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const Canvas::Entry& e = entries[i];
            Graphic* g = e.graphic;
            if (!g->raycastTarget || !e.blocksRaycasts) continue;
            const RectTransform* rt = g->rectTransform();
            if (!rt) continue;
            // A front-facing graphic has its forward axis pointing along the ray, away from the
            // viewer. A dot product of 0 means it is seen edge-on, and that is rejected too.
            if (raycaster->ignoreReversedGraphics && glm::dot(rt->forward(), ray.direction) <= 0.f) continue;
            Vector3 world;
            if (!RectTransformUtility::ScreenPointToWorldPointInRectangle(*rt, screen, cam, world)) continue;
            // ContainsLocalPoint takes the graphic's own coordinates, so the world point is
            // brought into its space, which accounts for rotation and scale.
            const Vector3 local = rt->InverseTransformPoint(world);
            if (!g->ContainsLocalPoint({local.x, local.y})) continue;
            bool clipped = false;
            // Masks nest: each clip names its parent by index and a negative index ends the chain.
            // The point must be inside every one of them, so the first miss settles it.
            for (int c = e.clip; c >= 0 && !clipped; c = clips[static_cast<std::size_t>(c)].parent) {
                clipped = !RectTransformUtility::RectangleContainsScreenPoint(*clips[static_cast<std::size_t>(c)].rect,
                                                                              screen, cam);
            }
            if (clipped) continue;
            RaycastResult r;
            r.gameObject = g->gameObject();
            r.graphic = g;
            r.canvas = canvas;
            r.screenPosition = screen;
            r.worldPosition = world;
            r.sortingOrder = order;
            // The index in the collected list serves as depth, so it is only comparable between
            // graphics of the same canvas.
            r.depth = static_cast<int>(i);
            hits.push_back({r, canvas->registrationIndex()});
        }
    }
    // Puts the topmost hit first. Sorting order 2 beats order 1 whatever the depths; at equal
    // order, registration 7 beats 4; within one canvas, index 12 beats index 3.
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        if (a.r.sortingOrder != b.r.sortingOrder) return a.r.sortingOrder > b.r.sortingOrder;
        if (a.registration != b.registration) return a.registration > b.registration;
        return a.r.depth > b.r.depth;
    });
    std::vector<RaycastResult> out;
    out.reserve(hits.size());
    for (Hit& h : hits) out.push_back(std::move(h.r));
    return out;
}

bool EventSystem::Raycast(Vector2 screen, RaycastResult& result) const {
    auto all = RaycastAll(screen);
    if (all.empty()) {
        // A miss clears the result, so a pointer's stored raycast does not keep the graphic it was
        // over before.
        result = {};
        return false;
    }
    result = std::move(all.front());
    return true;
}

bool EventSystem::IsPointOverUI(Vector2 screen) const {
    RaycastResult r;
    return Raycast(screen, r);
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.pointerCurrentRaycast.isValid();
}

// Pressed pointers take precedence: while a finger is down on the world, a mouse resting over the
// UI does not count. The mouse decides only when nothing is pressed.
bool EventSystem::IsPointerOverUI() const {
    bool anyPressed = false;
    for (const auto& [id, d] : pointers_) {
        if (!d.pressed) continue;
        anyPressed = true;
        if (d.pointerCurrentRaycast.isValid()) return true;
    }
    return !anyPressed && IsPointerOverGameObject(kMousePointerId);
}

const PointerEventData* EventSystem::pointer(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second;
}

// ---------------------------------------------------------------- pointer events

PointerEventData& EventSystem::Data(int pointerId) {
    // Map nodes stay where they are when others are added, so a reference returned here remains
    // usable while handlers bring in new pointers.
    auto [it, fresh] = pointers_.try_emplace(pointerId);
    if (fresh) it->second.pointerId = pointerId;
    return it->second;
}

void EventSystem::SetSelectedGameObject(GameObject* obj) {
    GameObject* old = selected_.Get();
    if (old == obj) return;
    // Stored before any handler runs, so a handler that asks for the selection sees the new one,
    // and selecting the same object again from there returns at once.
    selected_ = obj;
    if (old) Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    // OnDeselect may have destroyed obj or selected something else; OnSelect runs only if obj is
    // still the selection.
    if (obj && selected_.Get() == obj) Execute<ISelectHandler>(obj, [](ISelectHandler& h) { h.OnSelect(); });
}

// Hover covers the target and all its ancestors. Moving from label A to label B inside one button
// sends exit to A and enter to B, while the button and everything above it hear nothing. A null
// target makes the new chain empty, so everything hovered gets an exit.
void EventSystem::UpdateEnter(PointerEventData& d, GameObject* target) {
    std::vector<Ref<GameObject>>& old = hovered_[d.pointerId];
    std::vector<Ref<GameObject>> now;
    for (Transform* t = target ? target->transform() : nullptr; t; t = t->parent()) now.emplace_back(t->gameObject());
    d.pointerEnter = target;
    const auto contains = [](const std::vector<Ref<GameObject>>& list, GameObject* g) {
        return std::any_of(list.begin(), list.end(), [g](const Ref<GameObject>& r) { return r.Get() == g; });
    };
    // The new chain is stored before the handlers run, so a nested call for this pointer compares
    // against the current state. The loops use local copies that such a call cannot change.
    const auto before = old;
    old = now;
    for (const Ref<GameObject>& r : before) {
        if (GameObject* g = r.Get(); g && !contains(now, g)) {
            Execute<IPointerExitHandler>(g, [&](IPointerExitHandler& h) { h.OnPointerExit(d); });
        }
    }
    for (const Ref<GameObject>& r : now) {
        if (GameObject* g = r.Get(); g && !contains(before, g)) {
            Execute<IPointerEnterHandler>(g, [&](IPointerEnterHandler& h) { h.OnPointerEnter(d); });
        }
    }
}

void EventSystem::PointerDown(int id, Vector2 pos) {
    PointerEventData& d = Data(id);
    // Ends the earlier press at its last known position, so no extra drag step is made, though it
    // can still complete a click.
    if (d.pressed) PointerUp(id, d.position);  // a release we never heard of
    d.delta = pos - d.position;
    d.position = pos;
    Raycast(pos, d.pointerCurrentRaycast);
    // Handlers may destroy anything: objects are held by handles across every call.
    const Ref<GameObject> over = d.pointerCurrentRaycast.gameObject;
    UpdateEnter(d, over.Get());

    d.pressed = true;
    d.eligibleForClick = true;
    d.dragging = false;
    // Set again for each press, before the handlers run, so OnInitializePotentialDrag can clear it
    // to make the drag start on the first movement.
    d.useDragThreshold = true;
    d.pressPosition = pos;
    d.pointerPressRaycast = d.pointerCurrentRaycast;

    // Selection follows the press: pressing where no ancestor takes selection gives null and so
    // deselects the current object. This happens before OnPointerDown, so a focused field has lost
    // focus by then.
    GameObject* selectable = GetEventHandler<ISelectHandler>(over.Get());
    if (selectable != selected_.Get()) SetSelectedGameObject(selectable);

    GameObject* press =
        ExecuteHierarchy<IPointerDownHandler>(over.Get(), [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    // With no press handler in the chain, the click handler is remembered instead, so PointerUp
    // can match it.
    if (!press) press = GetEventHandler<IPointerClickHandler>(over.Get());
    const double now = Time::unscaledTime();
    // Counts quick presses on one target, timed from press to press in unscaled time so that
    // pausing the game has no effect. Presses at 1.0, 1.2 and 1.4 seconds count 1, 2, 3; another
    // at 1.8 is 0.4 later and starts again at 1.
    if (press && press == d.lastPress.Get() && now - d.clickTime < 0.3) {
        ++d.clickCount;
    } else {
        d.clickCount = 1;
    }
    d.clickTime = now;
    d.pointerPress = press;
    d.rawPointerPress = over;
    // Only a candidate for now; dragging stays false until ProcessDrag sees enough movement.
    d.pointerDrag = GetEventHandler<IDragHandler>(over.Get());
    if (GameObject* drag = d.pointerDrag.Get()) {
        Execute<IInitializePotentialDragHandler>(drag, [&](IInitializePotentialDragHandler& h) {
            h.OnInitializePotentialDrag(d);
        });
    }
}

void EventSystem::ProcessDrag(PointerEventData& d) {
    GameObject* drag = d.pointerDrag.Get();
    if (!drag) return;
    if (!d.dragging) {
        const float moved = glm::length(d.position - d.pressPosition);
        // Distance is measured from the press point, not from the last event, so slow movement
        // adds up. With the default threshold of 10, an offset of (6, 8) has length 10 and starts
        // the drag. Once started, the threshold is no longer checked.
        if (d.useDragThreshold && moved < pixelDragThreshold) return;
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        d.dragging = true;
    }
    // A drag takes the pointer from the pressed control: no click follows.
    if (GameObject* press = d.pointerPress.Get(); press && press != d.pointerDrag.Get()) {
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
        d.eligibleForClick = false;
        d.pointerPress = nullptr;
        d.rawPointerPress = nullptr;
    }
    // The target is read again because OnBeginDrag or OnPointerUp may have destroyed it. The first
    // OnDrag comes in the same step as OnBeginDrag.
    if ((drag = d.pointerDrag.Get())) Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(d); });
}

void EventSystem::PointerMove(int id, Vector2 pos) {
    PointerEventData& d = Data(id);
    d.delta = pos - d.position;
    d.position = pos;
    Raycast(pos, d.pointerCurrentRaycast);
    UpdateEnter(d, d.pointerCurrentRaycast.gameObject.Get());
    // Hover is refreshed even without movement, since the UI may have moved under a still pointer,
    // but a drag step needs a real change of position.
    if (d.pressed && d.delta != Vector2(0, 0)) ProcessDrag(d);
}

void EventSystem::PointerUp(int id, Vector2 pos) {
    PointerEventData& d = Data(id);
    // A release without a press, such as one arriving after PointerCancel, counts as a plain move
    // and cannot click.
    if (!d.pressed) {
        PointerMove(id, pos);
        return;
    }
    // A release can arrive at a new position without a move before it; this gives the drag its
    // last step, and may even start one, before the release is handled.
    if (pos != d.position) {
        d.delta = pos - d.position;
        d.position = pos;
        ProcessDrag(d);
    }
    Raycast(pos, d.pointerCurrentRaycast);
    const Ref<GameObject> over = d.pointerCurrentRaycast.gameObject;
    UpdateEnter(d, over.Get());

    const Ref<GameObject> press = d.pointerPress;
    if (press) Execute<IPointerUpHandler>(press.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    // The click needs the release to lead up to the same object as the press. Pressing a button
    // and releasing on its child label still clicks, because the search climbs from the label to
    // the button; releasing beside it does not.
    GameObject* clickHandler = GetEventHandler<IPointerClickHandler>(over.Get());
    if (press && press.Get() == clickHandler && d.eligibleForClick) {
        Execute<IPointerClickHandler>(press.Get(), [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    }
    const Ref<GameObject> drag = d.pointerDrag;
    const bool wasDragging = d.dragging;
    // The drop goes to whatever lies under the release point, and comes before OnEndDrag, so the
    // target can still read pointerDrag and the dragged object hears last.
    if (drag && wasDragging) ExecuteHierarchy<IDropHandler>(over.Get(), [&](IDropHandler& h) { h.OnDrop(d); });
    d.eligibleForClick = false;
    // Through the handle: a click handler may have destroyed what was pressed.
    d.lastPress = d.pointerPress;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
    d.pressed = false;
    if (drag && wasDragging) Execute<IEndDragHandler>(drag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    d.dragging = false;
    d.pointerDrag = nullptr;
    // A finger that lifts is over nothing any more; the last hit stays readable.
    if (id != kMousePointerId) UpdateEnter(d, nullptr);
}

void EventSystem::PointerCancel(int id) {
    auto it = pointers_.find(id);
    if (it == pointers_.end() || !it->second.pressed) return;
    PointerEventData& d = it->second;
    const Ref<GameObject> press = d.pointerPress;
    const Ref<GameObject> drag = d.pointerDrag;
    const bool wasDragging = d.dragging;
    // The press state is cleared before the handlers run, so they see a pointer that is already
    // up. The local handles keep the objects to notify.
    d.eligibleForClick = false;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
    d.pressed = false;
    if (press) Execute<IPointerUpHandler>(press.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    if (drag && wasDragging) Execute<IEndDragHandler>(drag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    d.dragging = false;
    d.pointerDrag = nullptr;
    UpdateEnter(d, nullptr);
}

void EventSystem::Tap(Vector2 pos, int pointerId) {
    PointerDown(pointerId, pos);
    PointerUp(pointerId, pos);
}

void EventSystem::Scroll(Vector2 pos, Vector2 delta) {
    PointerEventData& d = Data(kMousePointerId);
    // Uses its own result, so scrolling leaves the mouse's stored hit and hover as they were.
    // Handlers receive the mouse's event data whichever device scrolled.
    RaycastResult hit;
    Raycast(pos, hit);
    ExecuteHierarchy<IScrollHandler>(hit.gameObject.Get(), [&](IScrollHandler& h) { h.OnScroll(d, delta); });
}

void EventSystem::TextInput(const std::string& utf8) {
    // Goes to the selected object alone; unlike pointer events, text does not climb to its
    // ancestors.
    if (GameObject* s = selected_.Get()) Execute<ITextInputHandler>(s, [&](ITextInputHandler& h) { h.OnTextInput(utf8); });
}

void EventSystem::KeyInput(UIKey key) {
    if (GameObject* s = selected_.Get()) Execute<ITextInputHandler>(s, [&](ITextInputHandler& h) { h.OnKey(key); });
}

// ---------------------------------------------------------------- the input system

void EventSystem::AttachInput() {
    InputSystem* input = Engine::Get().FindSystem<InputSystem>();
    if (!input || input == input_) return;
    // A new input system (the old one went with an engine reset, and its listener with it).
    input_ = input;
    std::weak_ptr<bool> alive = alive_;
    input->AddListener([this, alive](const PointerEvent& e) {
        if (auto a = alive.lock(); a && *a) HandlePointerEvent(e);
    });
    // Lets the input system ask about a pointer by id. The answer is the hit of that pointer's
    // last event, not a new raycast, and becomes false once this system is gone.
    input->isPointerOverUI = [this, alive](int pointerId) {
        auto a = alive.lock();
        return a && *a && IsPointerOverGameObject(pointerId);
    };
}

void EventSystem::HandlePointerEvent(const PointerEvent& e) {
    // The input stream counts window points; the UI works in the drawing target's pixels.
    Vector2 p = e.position;
    if (RenderSystem* rs = RenderSystem::Find(); rs && rs->window()) p *= rs->window()->pixelScale();
    switch (e.phase) {
        case PointerPhase::Press:
            // A mouse presses with button 0 only, so other buttons neither click nor drag; a
            // finger always counts.
            if (e.isTouch() || e.button == 0) PointerDown(e.pointerId, p);
            return;
        case PointerPhase::Release:
            if (e.isTouch() || e.button == 0) PointerUp(e.pointerId, p);
            return;
        case PointerPhase::Move: PointerMove(e.pointerId, p); return;
        case PointerPhase::Scroll: Scroll(p, e.scroll); return;
    }
}

// ---------------------------------------------------------------- the window

void EventSystem::AttachWindow() {
    if (!listenToWindow) return;
    RenderSystem* rs = RenderSystem::Find();
    Window* w = rs ? rs->window() : nullptr;
    if (!w) {
        // Forgets the window, so one that appears later is treated as new and gets a listener.
        window_ = nullptr;
        windowId_ = 0;
        return;
    }
    const std::uint32_t id = SDL_GetWindowID(w->sdl());
    // Both must match: a new window could be allocated at the old address, and its id then tells
    // them apart.
    if (w == window_ && id == windowId_) return;
    // A different window: the previous one and its listener are gone with it.
    window_ = w;
    windowId_ = id;
    std::weak_ptr<bool> alive = alive_;
    w->AddEventListener([this, alive](const SDL_Event& e) {
        if (auto a = alive.lock(); a && *a) HandleSdlEvent(e);
    });
}

Vector2 EventSystem::WindowToScreen(float x, float y) const {
    const float scale = window_ ? window_->pixelScale() : 1.f;
    // SDL measures y from the top and the UI from the bottom. With scale 2 and a screen 1920 high,
    // the window point (100, 50) becomes (200, 1820).
    return {x * scale, static_cast<float>(Screen::height()) - y * scale};
}

void EventSystem::HandleSdlEvent(const SDL_Event& e) {
    const bool pointerEvent = (e.type >= SDL_MOUSEMOTION && e.type <= SDL_MOUSEWHEEL) ||
                              (e.type >= SDL_FINGERDOWN && e.type <= SDL_FINGERMOTION);
    // With an input system the pointer stream comes from it, once.
    if (pointerEvent && input_ && Engine::Get().FindSystem<InputSystem>() == input_) return;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches come as finger events; SDL's mouse copies of them are skipped.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                PointerDown(kMousePointerId, WindowToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            } else {
                PointerUp(kMousePointerId, WindowToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            }
            return;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            PointerMove(kMousePointerId, WindowToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            return;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
            // The wheel scrolls at the last known mouse position, or at the bottom-left corner if
            // the mouse has not been seen yet.
            const PointerEventData* m = pointer(kMousePointerId);
            Scroll(m ? m->position : Vector2(0, 0),
                   {static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)});
            return;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL gives finger positions as fractions of the window with y downward. On a 1080 x
            // 1920 screen, (0.25, 0.75) becomes (270, 480).
            const Vector2 p{e.tfinger.x * static_cast<float>(Screen::width()),
                            (1.f - e.tfinger.y) * static_cast<float>(Screen::height())};
            const int id = static_cast<int>(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN) PointerDown(id, p);
            else if (e.type == SDL_FINGERUP) PointerUp(id, p);
            else PointerMove(id, p);
            return;
        }
        case SDL_TEXTINPUT:
            TextInput(e.text.text);
            return;
        case SDL_KEYDOWN:
            switch (e.key.keysym.sym) {
                case SDLK_BACKSPACE: KeyInput(UIKey::Backspace); return;
                case SDLK_DELETE: KeyInput(UIKey::Delete); return;
                case SDLK_RETURN:
                case SDLK_KP_ENTER: KeyInput(UIKey::Enter); return;
                case SDLK_ESCAPE: KeyInput(UIKey::Escape); return;
                case SDLK_LEFT: KeyInput(UIKey::Left); return;
                case SDLK_RIGHT: KeyInput(UIKey::Right); return;
                case SDLK_HOME: KeyInput(UIKey::Home); return;
                case SDLK_END: KeyInput(UIKey::End); return;
                default: return;
            }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Releases may never arrive once focus is lost, so held pointers are cancelled.
                // Their ids are collected first, because the handlers run by PointerCancel may add
                // pointers to the map.
                std::vector<int> ids;
                for (const auto& [id, d] : pointers_) {
                    if (d.pressed) ids.push_back(id);
                }
                for (int id : ids) PointerCancel(id);
            }
            return;
        default:
            return;
    }
}

}  // namespace engine
