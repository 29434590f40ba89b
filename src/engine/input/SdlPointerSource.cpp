/*
 * Turns SDL mouse and finger events into the engine's PointerEvent stream. Poll empties the queue
 * in one of two ways; for each pointer event it looks up the size of the window concerned and
 * passes both to Translate, which returns an event or nothing. Two pieces of state outlive a call:
 * the table of fingers now down, which gives each a small pointer id, and the last mouse position,
 * which wheel events borrow. Both rely on events being translated in order.
 */
#include "engine/input/SdlPointerSource.h"

#include <SDL.h>

#include <algorithm>
#include <array>

namespace engine {

namespace {

// Left, right and middle become 0, 1 and 2, although SDL numbers middle before right. Extra
// buttons follow, so SDL_BUTTON_X1 gives 3 and SDL_BUTTON_X2 gives 4.
int ButtonIndex(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return sdlButton >= SDL_BUTTON_X1 ? sdlButton - SDL_BUTTON_X1 + 3 : sdlButton;
    }
}

// The size event coordinates are measured in: the renderer's logical size, else the window's.
Vector2 ViewSize(Uint32 windowId) {
    // Id 0, or an id SDL no longer knows, falls back to the window under the mouse, then to the
    // one with keyboard focus.
    SDL_Window* window = windowId ? SDL_GetWindowFromID(windowId) : nullptr;
    if (!window) window = SDL_GetMouseFocus();
    if (!window) window = SDL_GetKeyboardFocus();
    if (!window) return {0, 0};
    int w = 0, h = 0;
    if (SDL_Renderer* r = SDL_GetRenderer(window)) SDL_RenderGetLogicalSize(r, &w, &h);
    if (w <= 0 || h <= 0) SDL_GetWindowSize(window, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

Uint32 WindowOf(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEMOTION: return e.motion.windowID;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: return e.button.windowID;
        case SDL_MOUSEWHEEL: return e.wheel.windowID;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: return e.tfinger.windowID;
        default: return 0;
    }
}

bool IsPointerType(Uint32 type) {
    return (type >= SDL_MOUSEMOTION && type <= SDL_MOUSEWHEEL) || (type >= SDL_FINGERDOWN && type <= SDL_FINGERMOTION);
}

}  // namespace

int SdlPointerSource::FingerIndex(std::int64_t fingerId, bool assign) {
    for (const auto& [id, index] : fingers_) {
        if (id == fingerId) return index;
    }
    if (!assign) return -1;
    // Takes the lowest free index: with fingers 0 and 1 down, lifting 0 makes the next new finger
    // 0 again while the other stays 1.
    int index = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second == index; })) ++index;
    fingers_.emplace_back(fingerId, index);
    return index;
}

std::optional<PointerEvent> SdlPointerSource::Translate(const SDL_Event& e, Vector2 view) {
    PointerEvent out;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            out.phase = e.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Press : PointerPhase::Release;
            out.button = ButtonIndex(e.button.button);
            // SDL counts y downward from the top, so in a view 600 high an event at y 100 becomes
            // 500.
            out.position = {static_cast<float>(e.button.x), view.y - static_cast<float>(e.button.y)};
            lastMouse_ = out.position;
            return out;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            out.phase = PointerPhase::Move;
            out.position = {static_cast<float>(e.motion.x), view.y - static_cast<float>(e.motion.y)};
            lastMouse_ = out.position;
            return out;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
            out.phase = PointerPhase::Scroll;
            out.position = lastMouse_;
            out.scroll = Vector2(e.wheel.preciseX, e.wheel.preciseY) * flip;
            return out;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return std::nullopt;
            const int index = FingerIndex(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (index < 0) return std::nullopt;  // motion or lift of a finger we never saw come down
            out.phase = e.type == SDL_FINGERDOWN ? PointerPhase::Press
                        : e.type == SDL_FINGERUP ? PointerPhase::Release
                                                 : PointerPhase::Move;
            out.pointerId = index;
            // Finger coordinates arrive as fractions of the window: y 0.25 in a view 800 high
            // becomes 0.75 * 800 = 600.
            out.position = {e.tfinger.x * view.x, (1.f - e.tfinger.y) * view.y};
            if (e.type == SDL_FINGERUP) {
                // Erased only after the release has taken its index; this frees the id for a later
                // finger.
                std::erase_if(fingers_, [&](const auto& f) { return f.first == e.tfinger.fingerId; });
            }
            return out;
        }
        default: return std::nullopt;
    }
}

void SdlPointerSource::Poll(std::vector<PointerEvent>& out) {
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0) return;
    auto take = [&](const SDL_Event& e) {
        if (auto p = Translate(e, ViewSize(WindowOf(e)))) out.push_back(*p);
    };
    SDL_Event e;
    if (onOtherEvent) {
        while (SDL_PollEvent(&e) == 1) {
            if (IsPointerType(e.type)) take(e);
            else onOtherEvent(e);
        }
        return;
    }
    // Only pointer events, in arrival order across the mouse and finger ranges.
    SDL_PumpEvents();
    std::vector<SDL_Event> events;
    std::array<SDL_Event, 64> buffer;
    for (auto [first, last] : {std::pair<Uint32, Uint32>{SDL_MOUSEMOTION, SDL_MOUSEWHEEL}, {SDL_FINGERDOWN, SDL_FINGERMOTION}}) {
        int n = 0;
        // Each call removes at most 64 events, so 150 waiting events take three calls and a fourth
        // returning 0 ends the loop. A negative error result ends it too.
        while ((n = SDL_PeepEvents(buffer.data(), static_cast<int>(buffer.size()), SDL_GETEVENT, first, last)) > 0) {
            events.insert(events.end(), buffer.begin(), buffer.begin() + n);
        }
    }
    // The mouse range was drained before the finger range, so timestamps restore the order between
    // them. The sort must be stable to keep events with equal timestamps, such as a quick press
    // and release, in queue order.
    std::stable_sort(events.begin(), events.end(), [](const SDL_Event& a, const SDL_Event& b) { return a.common.timestamp < b.common.timestamp; });
    for (const SDL_Event& ev : events) take(ev);
}

}  // namespace engine
