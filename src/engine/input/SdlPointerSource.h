#pragma once
// Pointer events from SDL: mouse buttons, motion and wheel, and finger events, as one stream.
// Mouse events SDL makes up from touches (and touches it makes up from the mouse) are dropped so
// each physical input arrives once. Coordinates are those of the window, or of the renderer's
// logical size when one is set (SDL rescales the events to it), flipped to y up.
//
// SDL has one event queue. Two ways to share it with the application:
//  - give the source an onOtherEvent handler: the input phase then reads the whole queue and
//    passes every non-pointer event (quit, window, keys) to the handler; nothing is lost.
//  - without a handler it takes only pointer events out of the queue and leaves the rest to the
//    application, which must then not read pointer events itself (SDL_PollEvent does).
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "engine/input/PointerEventSource.h"

union SDL_Event;

namespace engine {

class SdlPointerSource : public PointerEventSource {
public:
    std::function<void(const SDL_Event&)> onOtherEvent;

    // Nothing happens until SDL's event system is initialised.
    void Poll(std::vector<PointerEvent>& out) override;

    // One SDL event as a pointer event; viewSize is the size its coordinates are measured in.
    // Empty for events that are not pointer events or that SDL synthesised from the other kind.
    std::optional<PointerEvent> Translate(const SDL_Event& e, Vector2 viewSize);

private:
    int FingerIndex(std::int64_t fingerId, bool assign);
    std::vector<std::pair<std::int64_t, int>> fingers_;  // SDL finger id -> pointer id
    Vector2 lastMouse_{0, 0};
};

}  // namespace engine
