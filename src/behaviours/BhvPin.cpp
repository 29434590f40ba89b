/*
 * Copies the target's world position and leaves the object's own rotation alone.
 */
#include "behaviours/BhvPin.h"

#include "engine/core/GameObject.h"

void BhvPin::Update() {
    engine::Transform* t = target.Get();
    if (!t || !gameObject()->activeInHierarchy()) return;
    transform()->SetPosition(t->position());
}
