/*
 * Moves an object right each frame and wraps it at a border that Act measures once from the main
 * camera; until Act succeeds, Update does nothing.
 */
#include "ui/screens/UIAmnMove.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {
// Half the view's width per unit of orthographic size on a 9:16 portrait screen.
constexpr float kHalfWidthPerSize = 0.5625f;
}  // namespace

void UIAmnMove::Awake() {
    if (isRunOnLoad) Act();
}

void UIAmnMove::Act() {
    const Camera* cam = Camera::main();
    if (!cam) {
        Log::Warning("UIAmnMove on " + name() + ": no main camera to measure the view, not moving");
        return;
    }
    // An orthographic size of 5 with widthSelf 1 gives 5 * 0.5625 + 1 = 3.8125. Later camera
    // changes are not picked up unless Act runs again.
    borderV = cam->orthographicSize * kHalfWidthPerSize + widthSelf;
    isAct = true;
}

void UIAmnMove::Update() {
    if (!isAct || type != 0) return;
    Vector3 p = transform()->position();
    p.x += moveSpeed * Time::deltaTime();
    if (p.x > borderV) p.x = -borderV;
    transform()->SetPosition(p);
}
