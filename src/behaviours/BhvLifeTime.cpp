#include "behaviours/BhvLifeTime.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

void BhvLifeTime::Start() { ResetLifeTime(); }

void BhvLifeTime::Update() {
    if (lifeTime < 0) return;
    lifeTime -= engine::Time::deltaTime();
    // Reaching exactly 0 is not the end: the frame after the whole lifetime has passed is.
    if (lifeTime >= 0) return;
    ResetLifeTime();
    onLifeTimeEnd.Invoke();
    if (destoryMode == DestoryMode::Hide) gameObject()->SetActive(false);
    else engine::Destroy(gameObject());
}
