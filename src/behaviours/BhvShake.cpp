/*
 * Runs a countdown and a strength that Shake sets and Update uses up, moving the object by a fresh
 * random offset per axis each frame. Time running out ends the shake, and so does decay once all
 * three axes have faded.
 */
#include "behaviours/BhvShake.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "services/MyRandom.h"

using VellUtils::MyRandom;

void BhvShake::Awake() { RegisterHandler("OnEventShake", std::function<void()>([this] { OnEventShake(); })); }

void BhvShake::Shake(float time, float intensityScale) {
    // A shake on top of a shake keeps the first rest position.
    if (!isShaking) _originPos = transform()->localPosition();
    _timer = time > 0 ? time : shakeTime;
    _intensity = intensity * intensityScale;
    isShaking = true;
}

void BhvShake::EndShake() {
    isShaking = false;
    if (!moveingMode) transform()->SetLocalPosition(_originPos);
}

void BhvShake::Update() {
    if (!isShaking) return;
    const float dt = engine::Time::deltaTime();
    _timer -= dt;
    if (_timer <= 0) {
        EndShake();
        return;
    }
    const engine::Vector3 r(MyRandom::Range(-1.f, 1.f), MyRandom::Range(-1.f, 1.f), MyRandom::Range(-1.f, 1.f));
    // Copied before the decay below, so this frame still moves at the strength it began with.
    const engine::Vector3 amount = _intensity;
    if (decayMode) {
        for (int a = 0; a < 3; ++a) {
            // At 60 frames a second dt * 60 is 1, so damping is the share lost per frame: 0.05
            // with damping 0.01 becomes 0.0495.
            if (_intensity[a] > 0.01f) _intensity[a] -= dt * _intensity[a] * damping * 60.f;
            else _intensity[a] = 0.f;
        }
        if (_intensity.x < 0.01f && _intensity.y < 0.01f && _intensity.z < 0.01f) {
            EndShake();
            return;
        }
    }
    const engine::Vector3 base = moveingMode ? transform()->localPosition() : _originPos;
    transform()->SetLocalPosition(base + r * amount);
}
