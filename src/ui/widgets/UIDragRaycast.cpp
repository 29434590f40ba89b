/*
 * Drag events move the icon, while Update casts a ray on each frame of the drag, so a pointer held
 * still keeps hitting. A hit goes to the first enabled receiver on the object whose tag is
 * accepted. DragRaycastReceiver restarts a countdown on each hit and raises its exit event once
 * the countdown runs out.
 */
#include "ui/widgets/UIDragRaycast.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

using namespace engine;

namespace Vell::DragRaycast {

namespace {
const Camera* CanvasCamera(const GameObject* go) {
    const Canvas* canvas = go->GetComponentInParent<Canvas>();
    return canvas ? canvas->eventCamera() : nullptr;
}
}  // namespace

void UIDragRaycast::Awake() {
    if (!mIcon) {
        GameObject* icon = GameObject::Create("Icon", transform());
        icon->UseTransform<RectTransform>();
        icon->transform()->SetLocalPosition({0, 0, 0});
        mIcon = icon;
    }
}

void UIDragRaycast::PlaceIcon(Vector2 screen) {
    if (!mIcon) return;
    Transform* icon = mIcon->transform();
    const Vector2 target = screen + offset;
    Vector3 world;
    // The point is projected onto the rectangle of the icon's parent. Without such a parent, or
    // when the projection fails, the screen coordinates become the world x and y, and z is kept.
    if (auto* rt = dynamic_cast<RectTransform*>(icon->parent());
        rt && RectTransformUtility::ScreenPointToWorldPointInRectangle(*rt, target, CanvasCamera(gameObject()), world)) {
        icon->SetPosition(world);
    } else {
        icon->SetPosition({target.x, target.y, icon->position().z});
    }
}

void UIDragRaycast::CastFromIcon() {
    Camera* cam = Camera::main();
    if (!cam || !mIcon) return;
    // The ray starts from where the icon is drawn, not from the pointer, so offset shifts the aim
    // as well.
    const Vector2 screen = RectTransformUtility::WorldToScreenPoint(CanvasCamera(gameObject()), mIcon->transform()->position());
    RaycastHit hit;
    if (Physics::Raycast(cam->ScreenPointToRay({screen.x, screen.y, 0}), hit)) OnRaycastHit(hit);
}

void UIDragRaycast::OnBeginDrag(PointerEventData& data) {
    isDragging = true;
    PlaceIcon(data.position);
}

void UIDragRaycast::OnDrag(PointerEventData& data) {
    if (isDragging) PlaceIcon(data.position);
}

void UIDragRaycast::Update() {
    if (isDragging) CastFromIcon();
}

void UIDragRaycast::OnEndDrag(PointerEventData& data) {
    isDragging = false;
    PlaceIcon(data.position);
    // The last cast must come before the icon goes back to its resting place, or the ray would
    // pass through that place instead.
    CastFromIcon();
    if (mIcon) mIcon->transform()->SetLocalPosition({0, 0, 0});
}

void UIDragRaycast::OnRaycastHit(const RaycastHit& hit) {
    _lastRaycastHit = hit;
    GameObject* go = hit.gameObject();
    if (!go) return;
    for (Component* c : go->GetComponents<Component>()) {
        auto* receiver = dynamic_cast<IDragRaycastReceiver*>(c);
        if (!receiver || !c->isActiveAndEnabled()) continue;
        const std::string tag = receiver->GetReceiveTag();
        // An empty tag accepts a hit from any dragger. The search ends at the first match, so
        // further receivers on the same object are not told.
        if (tag.empty() || std::find(emitTags.begin(), emitTags.end(), tag) != emitTags.end()) {
            receiver->OnHitRayCast(hit);
            return;
        }
    }
}

void DragRaycastReceiver::OnHitRayCast(const RaycastHit&) {
    onRaycastHit.Invoke();
    isRaycastHit = true;
    // With the default 0.1, hits 0.03 seconds apart keep renewing the time and no exit is raised
    // between them.
    timeLeft = hitKeepDuration;
}

void DragRaycastReceiver::Update() {
    if (!isRaycastHit) return;
    timeLeft -= Time::deltaTime();
    if (timeLeft <= 0) {
        timeLeft = 0;
        isRaycastHit = false;
        onRaycastExit.Invoke();
    }
}

}  // namespace Vell::DragRaycast
