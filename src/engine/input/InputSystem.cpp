/*
 * Turns a frame's pointer events into pollable state, listener calls and taps. OnInput clears the
 * per-frame values, gathers polled and then injected events, and passes them one by one to
 * Process. There the state is updated first, then listeners run, then presses and releases are
 * matched, so listeners already see the new state and the UI can react before the tap code asks
 * whether it covers the pointer. A tap needs press and release to pick the same collider, with no
 * UI under the pointer at either moment.
 */
#include "engine/input/InputSystem.h"

#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderable.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/SdlPointerSource.h"
#include "engine/input/TapReceiver.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"

namespace engine {

InputSystem::InputSystem() : source_(std::make_unique<SdlPointerSource>()) {}
InputSystem::~InputSystem() = default;

void InputSystem::SetSource(std::unique_ptr<PointerEventSource> source) { source_ = std::move(source); }

int InputSystem::AddListener(Listener listener) {
    const int id = nextListenerId_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void InputSystem::RemoveListener(int id) {
    // Ids count up and are not reused, so a late removal with an old id can't hit a newer
    // listener.
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void InputSystem::OnInput() {
    // Per-frame edges start over; fingers lifted last frame are gone.
    down_.fill(false);
    up_.fill(false);
    scroll_ = {0, 0};
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0, 0};
    }
    std::vector<PointerEvent> batch;
    if (source_) source_->Poll(batch);
    batch.insert(batch.end(), injected_.begin(), injected_.end());
    // Emptied before processing, so an event injected by a listener or tap receiver waits for the
    // next input phase instead of joining this batch.
    injected_.clear();
    for (const PointerEvent& e : batch) Process(e);
}

void InputSystem::UpdateState(const PointerEvent& e) {
    if (!e.isTouch()) {
        // A wheel turn leaves the mouse position alone, whatever position its event carries.
        if (e.phase != PointerPhase::Scroll) mousePosition_ = e.position;
        const bool valid = Valid(e.button);
        // For a negative button this is a huge number, so b may be used as an index only when
        // valid is true.
        const auto b = static_cast<std::size_t>(e.button);
        switch (e.phase) {
            case PointerPhase::Press:
                if (valid) held_[b] = down_[b] = true;
                break;
            case PointerPhase::Release:
                if (valid) {
                    held_[b] = false;
                    // down_ is left as it is: a press and release in one batch make both edges
                    // true for the frame, with held_ false.
                    up_[b] = true;
                }
                break;
            case PointerPhase::Scroll: scroll_ += e.scroll; break;
            case PointerPhase::Move: break;
        }
        return;
    }
    auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == e.pointerId; });
    switch (e.phase) {
        case PointerPhase::Press:
            if (it == touches_.end()) touches_.push_back({e.pointerId, e.position, {0, 0}, TouchPhase::Began});
            break;
        case PointerPhase::Move:
            if (it != touches_.end()) {
                // Adds up over the frame: moves from 10 to 14 to 19 give a delta of 9.
                it->deltaPosition += e.position - it->position;
                it->position = e.position;
                // A finger that lands and moves in the same frame still reports Began, so polling
                // code doesn't miss the start.
                if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
            }
            break;
        case PointerPhase::Release:
            if (it != touches_.end()) {
                it->deltaPosition += e.position - it->position;
                it->position = e.position;
                it->phase = TouchPhase::Ended;
            }
            break;
        case PointerPhase::Scroll: break;
    }
}

void InputSystem::Process(const PointerEvent& e) {
    UpdateState(e);
    const auto listeners = listeners_;  // a listener may add or remove listeners
    for (const auto& entry : listeners) {
        const auto id = entry.first;  // clang 14 cannot capture a structured binding
        // Skips a listener removed by an earlier one during this event. One added meanwhile isn't
        // in the copy and starts with the next event.
        if (std::any_of(listeners_.begin(), listeners_.end(), [&](const auto& l) { return l.first == id; })) entry.second(e);
    }

    const bool tapsWith = e.isTouch() || e.button == 0;
    if (!tapsWith) return;
    if (e.phase == PointerPhase::Press) {
        // A press over UI stores null, which keeps its release from becoming a tap even if the
        // finger slides onto a collider.
        pressed_[e.pointerId] = IsPointerOverUI(e.pointerId) ? nullptr : PickCollider(e.position);
    } else if (e.phase == PointerPhase::Release) {
        auto it = pressed_.find(e.pointerId);
        if (it == pressed_.end()) return;
        const Ref<Collider2D> target = it->second;
        pressed_.erase(it);
        if (!target || IsPointerOverUI(e.pointerId)) return;
        if (PickCollider(e.position) == target.Get()) DeliverTap(*target, e);
    }
}

int InputSystem::SortingOrder(const GameObject& g) const {
    if (sortingOrderOf) return sortingOrderOf(g);
    for (const auto& c : g.components()) {
        if (const auto* p = dynamic_cast<const PickingOrder*>(c.get()); p && !c->IsDestroying()) return p->SortingOrderForPicking();
    }
    return 0;
}

Collider2D* InputSystem::PickCollider(Vector2 screen) {
    std::optional<Vector2> world;
    if (screenToWorld) {
        world = screenToWorld(screen);
    } else if (const Camera* cam = Camera::main()) {
        // The game camera, when there is one: taps land where the player sees things. Pointer
        // events come in window points; the camera works in drawable pixels (more on high-DPI).
        float scale = 1.f;
        // At a pixel scale of 2, the window point (100, 50) becomes the drawable pixel (200, 100).
        if (const RenderSystem* rs = RenderSystem::Find(); rs && rs->window()) scale = rs->window()->pixelScale();
        const Vector3 w = cam->ScreenToWorldPoint({screen.x * scale, screen.y * scale, 0});
        world = Vector2(w.x, w.y);
    } else {
        world = screen;
    }
    if (!world) return nullptr;
    Collider2D* best = nullptr;
    int bestOrder = 0;
    float bestZ = 0;
    for (Collider2D* c : Physics2D::OverlapPointAll(*world)) {
        const int order = SortingOrder(*c->gameObject());
        const float z = c->transform()->position().z;
        // Higher sorting order wins, then smaller z, then higher instance id: order 5 beats 3, and
        // at equal order z -1 beats 0. The id settles full ties, so the choice doesn't depend on
        // the order in which physics lists the colliders.
        const bool better = !best || order > bestOrder || (order == bestOrder && z < bestZ) ||
                            (order == bestOrder && z == bestZ && c->GetInstanceID() > best->GetInstanceID());
        if (better) {
            best = c;
            bestOrder = order;
            bestZ = z;
        }
    }
    return best;
}

void InputSystem::DeliverTap(Collider2D& target, const PointerEvent& release) {
    // Collected before any call, because OnTap may change the component list. Each receiver is
    // checked again just before its turn, so one disabled by an earlier receiver is skipped.
    std::vector<std::pair<Ref<Component>, TapReceiver*>> receivers;
    for (const auto& c : target.gameObject()->components()) {
        if (auto* r = dynamic_cast<TapReceiver*>(c.get())) receivers.emplace_back(c.get(), r);
    }
    for (auto& [ref, receiver] : receivers) {
        if (Component* c = ref.Get(); c && c->isActiveAndEnabled()) receiver->OnTap(release);
    }
}

}  // namespace engine
