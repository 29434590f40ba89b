/*
 * Turns the wave value from SineBase into a write on one transform property. AfterInit records the
 * property's current reading as the wave's centre, and UpdateFromPhase then writes centre plus
 * wave. For positions and angles it also compares the property with its own last write and shifts
 * the centre by any difference; scales keep the centre taken in AfterInit.
 */
#include "behaviours/BhvSine.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

using engine::Vector3;

namespace {
bool IsAngle(BhvSine::Movement m) {
    return m == BhvSine::Movement::eulerX || m == BhvSine::Movement::eulerY || m == BhvSine::Movement::eulerZ;
}
}  // namespace

void BhvSine::SetMovement(Movement m) {
    movement = m;
    // Takes a new centre from the newly chosen property; the phase runs on, and the old property
    // stays where the wave left it.
    AfterInit();
}

float BhvSine::FoldPitch(float a) {
    // fmod keeps the sign of its input, so both ends need folding: 350 gives 170 and then -10,
    // while -100 becomes 80.
    float x = std::fmod(a, 180.f);
    if (x > 90.f) x -= 180.f;
    if (x < -90.f) x += 180.f;
    return x;
}

float BhvSine::ReadTracked() const {
    const engine::Transform* t = transform();
    switch (movement) {
        case Movement::horizontal: return t->localPosition().x;
        case Movement::vertical: return t->localPosition().y;
        case Movement::depth: return t->localPosition().z;
        case Movement::eulerX: return t->localEulerAngles().x;
        case Movement::eulerY: return t->localEulerAngles().y;
        case Movement::eulerZ: return t->localEulerAngles().z;
        default: return 0.f;
    }
}

void BhvSine::AfterInit() {
    const engine::Transform* t = transform();
    switch (movement) {
        case Movement::horizontal:
        case Movement::vertical:
        case Movement::depth:
        case Movement::eulerX:
        case Movement::eulerY:
        case Movement::eulerZ: initialValue = ReadTracked(); break;
        case Movement::scale:
        // The x axis stands for all three, because the uniform scale wave writes one number to
        // every axis.
        case Movement::scaleX: initialValue = t->localScale().x; break;
        case Movement::scaleY: initialValue = t->localScale().y; break;
        case Movement::scaleZ: initialValue = t->localScale().z; break;
        case Movement::value: initialValue = 0.f; break;
        default: engine::Log::Warning("Invalid sin movement type"); break;
    }
    lastKnownValue = initialValue;
    lastKnownValue2 = initialValue2;
}

void BhvSine::UpdateFromPhase(float v) {
    engine::Transform* t = transform();
    switch (movement) {
        case Movement::horizontal:
        case Movement::vertical:
        case Movement::depth:
        case Movement::eulerX:
        case Movement::eulerY:
        case Movement::eulerZ: {
            // Something else moved the property since the last write: carry the wave along.
            const float now = ReadTracked();
            // With centre 2 and last write 2.5, finding 3.5 means an outside move of 1, so the
            // centre becomes 3. Angles use DeltaAngle because going from 359 to 1 is a turn of 2,
            // not -358.
            if (now != lastKnownValue) {
                initialValue += IsAngle(movement) ? engine::DeltaAngle(lastKnownValue, now) : now - lastKnownValue;
            }
            const float target = initialValue + v;
            if (movement == Movement::horizontal || movement == Movement::vertical || movement == Movement::depth) {
                Vector3 p = t->localPosition();
                // The first three Movement values, 0 to 2, double as vector indices, so their
                // order must stay x, y, z.
                p[static_cast<int>(movement)] = target;
                t->SetLocalPosition(p);
            } else {
                Vector3 e = t->localEulerAngles();
                if (movement == Movement::eulerX) e.x = FoldPitch(target);
                else if (movement == Movement::eulerY) e.y = target;
                else e.z = target;
                t->SetLocalEulerAngles(e);
            }
            // Read back instead of storing target, so that a number the transform returns in
            // another form is not taken for an outside move next time.
            lastKnownValue = ReadTracked();
            break;
        }
        case Movement::scale: t->SetLocalScale(Vector3(initialValue + v)); break;
        case Movement::scaleX:
        case Movement::scaleY:
        case Movement::scaleZ: {
            Vector3 s = t->localScale();
            // Subtracting scaleX maps 4, 5 and 6 to the indices 0, 1 and 2.
            s[static_cast<int>(movement) - static_cast<int>(Movement::scaleX)] = initialValue + v;
            t->SetLocalScale(s);
            break;
        }
        case Movement::value: break;
        default: break;
    }
}
