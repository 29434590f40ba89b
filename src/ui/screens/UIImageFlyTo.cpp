/*
 * Sends pooled images from one point to another, one routine per burst. The Emit overloads settle
 * the route and hand over to StartBurst, which fills in defaults and starts Burst; that takes the
 * images one by one and passes each to Fly, whose tween sequence ends by putting the image back.
 * Until Fly takes over, a Waiting object owns the image, so a burst cut short still gives it back.
 */
#include "ui/screens/UIImageFlyTo.h"

#include <cmath>
#include <numbers>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenShortcuts.h"
#include "services/MyRandom.h"

using namespace engine;
using VellUtils::MyRandom;

namespace {

constexpr float kBurstTime = 0.3f;
constexpr float kBurstSpread = 0.2f;
constexpr float kDropHeight = 300.f;
constexpr int kJumpHeight = 300;
constexpr float kShrinkTime = 0.3f;

// An image taken for a burst but not flying yet. When the burst stops early (its object switched
// off or destroyed) the image would otherwise stay out of its pool for good, unseen at scale 0.
struct Waiting {
    Ref<GameObject> image;
    Ref<BhvEasyPool> pool;
    Vector3 scale{1, 1, 1};
    Waiting() = default;
    Waiting(const Waiting&) = delete;
    Waiting& operator=(const Waiting&) = delete;
    // Runs at the end of each loop pass and also when a suspended burst is destroyed, which is how
    // an image caught in the wait gets home.
    ~Waiting() { Return(); }
    void Return() {
        GameObject* go = image.Get();
        // Cleared before the image is handed back, so a second Return finds nothing and cannot put
        // the same image twice.
        image.Reset();
        if (!go || go->IsDestroying()) return;
        go->transform()->SetLocalScale(scale);
        if (BhvEasyPool* p = pool.Get(); p && !p->IsDestroying()) p->Put(go);
    }
};

}  // namespace

void UIImageFlyTo::Awake() {
    if (!bhvEasyPool) bhvEasyPool = gameObject()->GetComponent<BhvEasyPool>();
}

BhvEasyPool* UIImageFlyTo::Pool() {
    if (!bhvEasyPool) bhvEasyPool = gameObject()->GetComponent<BhvEasyPool>();
    return bhvEasyPool.Get();
}

// Sets only the target; the images leave from whatever startPosition holds at the time.
void UIImageFlyTo::Emit(const Vector3& endPos, int count, float time) {
    if (!isActiveAndEnabled()) return;
    targetPosition = endPos;
    StartBurst(count, time);
}

void UIImageFlyTo::Emit(int count, float time) {
    if (!isActiveAndEnabled()) return;
    startPosition = transform()->position();
    const GameObject* target = targetObject.Get();
    targetPosition = target ? target->transform()->position() : Vector3(0, 0, 0);
    StartBurst(count, time);
}

void UIImageFlyTo::Emit(const Vector3& startPos, const Vector3& endPos, int count, float time, EmitCallback callback) {
    if (!isActiveAndEnabled()) return;
    onParticleEmit = std::move(callback);
    startPosition = startPos;
    targetPosition = endPos;
    // Stored before StartBurst looks for a default, so a count of 0 here replaces the earlier
    // emitCount and nothing is emitted.
    emitCount = count;
    duration = time;
    StartBurst(count, time);
}

void UIImageFlyTo::StartBurst(int count, float time) {
    if (!Pool()) {
        Log::Warning("UIImageFlyTo " + name() + ": no BhvEasyPool on the object, nothing to emit");
        return;
    }
    const int n = count != 0 ? count : emitCount;
    const float flight = time != 0 ? time : duration;
    if (n <= 0) return;
    // Each burst keeps its own route, so a second burst started while one is running does not
    // bend the first one's images.
    StartRoutine(Burst(startPosition, targetPosition, n, flight));
}

Routine UIImageFlyTo::Burst(Vector3 start, Vector3 target, int n, float flight) {
    for (int i = 0; i < n; ++i) {
        // Looked up again for each image, because the pool can go away while the routine waits.
        BhvEasyPool* pool = bhvEasyPool.Get();
        if (!pool) co_return;
        GameObject* image = pool->Get();
        if (!image) {
            Log::Warning("UIImageFlyTo " + name() + ": the pool gave no image");
            co_return;
        }
        Waiting waiting;
        waiting.image = image;
        waiting.pool = bhvEasyPool;
        Transform* t = image->transform();
        t->SetPosition(start);
        // Read from the field at each image, unlike the route: a callback replaced during the wait
        // serves the rest of this burst too.
        if (onParticleEmit) {
            onParticleEmit(image, i, n);
            // The listener may have destroyed the image or returned it.
            if (!waiting.image || image->IsDestroying() || !bhvEasyPool || bhvEasyPool->IsFree(image)) {
                // Gives up ownership without a Put, since the image is gone or already free.
                waiting.image.Reset();
                continue;
            }
        }
        // Read after the callback, so a size set by the listener is the one the image flies with
        // and gets back at the end.
        waiting.scale = t->localScale();
        t->SetLocalScale({0, 0, 0});
        t->SetAsLastSibling();
        // The wait comes before each flight, the first included: at 0.05 s, ten images leave from
        // 0.05 to 0.5 s. Without a wait the routine never suspends and all of them leave in the
        // same call.
        if (emitTime > 0) {
            co_await Wait(emitTime);
            if (!waiting.image || image->IsDestroying() || !bhvEasyPool || bhvEasyPool->IsFree(image)) {
                waiting.image.Reset();
                continue;
            }
        }
        // The flight's own callback returns the image from here on; still owned, it would go back
        // to the pool at the end of this pass, before it had flown.
        waiting.image.Reset();
        Fly(image, waiting.scale, start, target, i, n, flight);
    }
}

void UIImageFlyTo::Fly(GameObject* image, const Vector3& scale, const Vector3& start, const Vector3& target,
                       int index, int n, float flight) {
    Transform* t = image->transform();
    const float r = MyRandom::Range(radiusMin, radiusMax);
    // Share of the arc for this image, from 0 to just below 1. With n = 4, Explode places them at
    // 0, 90, 180 and 270 degrees, Drop at 0, 22.5, 45 and 67.5.
    const float step = static_cast<float>(index) / static_cast<float>(n);
    Sequence seq = Tweens::Sequence();
    switch (spawnType) {
        case SpawnType::Explode: {
            const float a = 2.f * std::numbers::pi_v<float> * step;
            const float d = kBurstTime + MyRandom::Range(-kBurstSpread, kBurstSpread);
            DOScale(t, scale, d).SetEase(Ease::OutBack);
            seq.Append(DOMove(t, start + Vector3(r * std::cos(a), r * std::sin(a), 0), d));
            break;
        }
        case SpawnType::Drop: {
            const float a = 0.5f * std::numbers::pi_v<float> * step;
            const float d = kBurstTime + MyRandom::Range(-kBurstSpread, kBurstSpread);
            DOScale(t, Vector3(1, 1, 1), d).SetEase(Ease::OutBack);
            seq.Append(DOJump(t, start + Vector3(r * std::cos(a), r * std::sin(a), 0), kDropHeight, 1, d)
                           .SetEase(Ease::OutBounce));
            break;
        }
        case SpawnType::Liner:
        default: t->SetLocalScale(scale); break;
    }
    // The jump height is drawn around 0, so some arcs bend upwards and others downwards.
    Tweener move = moveType == MoveType::Liner
                       ? DOMove(t, target, flight)
                       : DOJump(t, target, static_cast<float>(MyRandom::Range(-kJumpHeight, kJumpHeight)), 1, flight);
    seq.Append(move.SetDelay(moveDelayTime));
    // Placed by time, not after the move, with kShrinkTime standing in the sum where the burst's
    // length varies. With a flight of 1 s and a delay of 0.3 s the shrink runs from 1.6 to 1.9 s,
    // whatever length the burst drew.
    seq.Insert(flight + moveDelayTime + kShrinkTime, DOScale(t, Vector3(0, 0, 0), kShrinkTime));
    seq.SetId(TweenId(image));
    Ref<GameObject> img(image);
    Ref<BhvEasyPool> pool = bhvEasyPool;
    // Holds references, not pointers, as image or pool may be destroyed in flight. Tweens under
    // the image's id are killed before its scale is restored, so none goes on changing an image
    // that is back in the pool; without a pool it is just switched off.
    seq.AppendCallback([img, pool, scale] {
        GameObject* go = img.Get();
        if (!go) return;
        Tweens::Kill(TweenId(go));
        go->transform()->SetLocalScale(scale);
        if (BhvEasyPool* p = pool.Get()) p->Put(go);
        else go->SetActive(false);
    });
}
