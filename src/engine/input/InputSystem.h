#pragma once
// The input phase: reads pointer events from the source, keeps the mouse and touch state that
// Input reports, hands every event to the listeners (the UI event system), then turns presses
// and releases over colliders into taps (see TapReceiver).
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/PointerEventSource.h"

namespace engine {

class Collider2D;

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int fingerId = 0;
    Vector2 position{0, 0};
    Vector2 deltaPosition{0, 0};  // since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

class InputSystem : public EngineSystem {
public:
    static constexpr int kOrder = -1000;

    InputSystem();  // reads SDL until another source is set
    ~InputSystem() override;
    void SetSource(std::unique_ptr<PointerEventSource> source);
    PointerEventSource* source() const { return source_.get(); }

    // Listeners see every event, in the order they were added, before taps are worked out.
    using Listener = std::function<void(const PointerEvent&)>;
    int AddListener(Listener listener);
    void RemoveListener(int id);

    // Filled in by the UI: whether a UI element is under that pointer. Unset: never.
    std::function<bool(int pointerId)> isPointerOverUI;
    // Filled in by the camera: screen pixels to world units (empty: the point sees no world).
    // Unset: through the main camera, or screen and world coordinates are the same without one.
    std::function<std::optional<Vector2>(Vector2 screen)> screenToWorld;
    // The sorting order a collider's object is drawn with. Unset: the first PickingOrder
    // component on the object, else 0.
    std::function<int(const GameObject&)> sortingOrderOf;

    bool IsPointerOverUI(int pointerId) const { return isPointerOverUI && isPointerOverUI(pointerId); }
    // The topmost collider under a screen point, as taps choose it.
    Collider2D* PickCollider(Vector2 screen);

    void OnInput() override;

    // Pointer events made by the program (a key that presses a button or taps what it points
    // at) take the path of real ones, the UI and taps included, at the next input phase.
    void Inject(const PointerEvent& e) { injected_.push_back(e); }

    // ---- state this frame (read through Input) ----
    Vector2 mousePosition() const { return mousePosition_; }
    bool mouseButton(int b) const { return Valid(b) && held_[static_cast<std::size_t>(b)]; }
    bool mouseButtonDown(int b) const { return Valid(b) && down_[static_cast<std::size_t>(b)]; }
    bool mouseButtonUp(int b) const { return Valid(b) && up_[static_cast<std::size_t>(b)]; }
    Vector2 mouseScrollDelta() const { return scroll_; }
    const std::vector<Touch>& touches() const { return touches_; }

private:
    static constexpr std::size_t kButtons = 8;
    static bool Valid(int b) { return b >= 0 && static_cast<std::size_t>(b) < kButtons; }
    void Process(const PointerEvent& e);
    void UpdateState(const PointerEvent& e);
    void DeliverTap(Collider2D& target, const PointerEvent& release);
    int SortingOrder(const GameObject& g) const;

    std::unique_ptr<PointerEventSource> source_;
    std::vector<PointerEvent> injected_;
    std::vector<std::pair<int, Listener>> listeners_;
    int nextListenerId_ = 1;
    std::unordered_map<int, Ref<Collider2D>> pressed_;  // pointer -> collider pressed on

    Vector2 mousePosition_{0, 0};
    std::array<bool, kButtons> held_{}, down_{}, up_{};
    Vector2 scroll_{0, 0};
    std::vector<Touch> touches_;
};

}  // namespace engine
