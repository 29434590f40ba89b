#pragma once
// Where the input phase gets its pointer events: SDL in the running game, a queue filled by hand
// in tests and tools.
#include <utility>
#include <vector>

#include "engine/input/PointerEvent.h"

namespace engine {

class PointerEventSource {
public:
    virtual ~PointerEventSource() = default;
    // Appends the events that arrived since the last call, oldest first.
    virtual void Poll(std::vector<PointerEvent>& out) = 0;
};

// Events pushed by hand come out at the next input phase.
class QueuedPointerSource : public PointerEventSource {
public:
    void Push(const PointerEvent& e) { queue_.push_back(e); }
    void Press(Vector2 at, int pointerId = PointerEvent::kMouse, int button = 0) {
        Push({PointerPhase::Press, pointerId, button, at, {0, 0}});
    }
    void Move(Vector2 to, int pointerId = PointerEvent::kMouse) { Push({PointerPhase::Move, pointerId, 0, to, {0, 0}}); }
    void Release(Vector2 at, int pointerId = PointerEvent::kMouse, int button = 0) {
        Push({PointerPhase::Release, pointerId, button, at, {0, 0}});
    }
    void Scroll(Vector2 delta, Vector2 at = {0, 0}) { Push({PointerPhase::Scroll, PointerEvent::kMouse, 0, at, delta}); }

    void Poll(std::vector<PointerEvent>& out) override {
        out.insert(out.end(), queue_.begin(), queue_.end());
        queue_.clear();
    }

private:
    std::vector<PointerEvent> queue_;
};

}  // namespace engine
