#pragma once
// Drags an icon over the 3D scene: while the icon is dragged, a ray from the main camera through
// the icon finds the object under it and tells that object's receiver when its tag is wanted.
// Receivers stay hit for a short time after the last ray, then report the exit.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/physics/RaycastHit.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/UIEvent.h"

namespace Vell::DragRaycast {

class IDragRaycastReceiver {
public:
    virtual ~IDragRaycastReceiver() = default;
    virtual std::string GetReceiveTag() const = 0;
    virtual void OnHitRayCast(const engine::RaycastHit& hit) = 0;
};

class UIDragRaycast : public engine::Component,
                      public engine::IBeginDragHandler,
                      public engine::IDragHandler,
                      public engine::IEndDragHandler {
public:
    JJ_COPYABLE(UIDragRaycast)

    // The dragged icon; an empty child is made when none is set.
    engine::Ref<engine::GameObject> mIcon;
    engine::Vector2 offset{0, 0};
    bool isDragging = false;
    // Receiver tags wanted besides the empty one.
    std::vector<std::string> emitTags;
    engine::RaycastHit _lastRaycastHit;

    void Awake() override;
    void Update() override;
    void OnBeginDrag(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;

    void OnRaycastHit(const engine::RaycastHit& hit);
    void OnRaycastHitCancel() {}

private:
    void PlaceIcon(engine::Vector2 screen);
    void CastFromIcon();
};

class DragRaycastReceiver : public engine::Component, public IDragRaycastReceiver {
public:
    JJ_COPYABLE(DragRaycastReceiver)

    std::string receiveTag;
    engine::UIEvent<> onRaycastHit;
    engine::UIEvent<> onRaycastExit;
    bool isRaycastHit = false;
    float hitKeepDuration = 0.1f;
    float timeLeft = 0;

    std::string GetReceiveTag() const override { return receiveTag; }
    void OnHitRayCast(const engine::RaycastHit& hit) override;
    void Update() override;
};

class DragRaycastManager {
public:
    static DragRaycastManager& Instance() {
        static DragRaycastManager instance;
        return instance;
    }
    void OnRaycastHit(const engine::RaycastHit&) {}
};

}  // namespace Vell::DragRaycast
