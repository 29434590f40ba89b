/*
 * Drives the tap with three endless tween loops, one for the hand, one for the ring's scale and
 * one for its image's alpha. Nothing links them but their equal length: 1 + 1 s, 0.85 + 1 + 0.15 s
 * and 0.85 + 0.5 + 0.5 + 0.15 s each make 2 s. A change to one duration needs a matching change in
 * the others, or the ring drifts away from the tap.
 */
#include "ui/screens/UIHanderMove.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Image.h"

using namespace engine;

void UIHanderMove::Awake() {
    if (trsHander) posBegin = trsHander->localPosition();
    if (trsCircle) trsCircle->SetLocalPosition(posEnd);
}

void UIHanderMove::Start() {
    if (!trsHander || !trsCircle || !imgCircle) {
        Log::Warning("UIHanderMove on " + name() + ": the hand, the ring or the ring's image is not set");
        return;
    }
    Transform* hand = trsHander.Get();
    Transform* ring = trsCircle.Get();
    Image* ringImage = imgCircle.Get();

    Tweens::Sequence()
        .Append(DOLocalMove(hand, posEnd, 1.f).SetEase(Ease::InOutSine))
        .Join(DOScale(hand, Vector3(0.9f, 0.9f, 1.f), 1.f).SetEase(Ease::InOutSine))
        .Append(DOLocalMove(hand, posBegin, 1.f).SetEase(Ease::InOutSine))
        .Join(DOScale(hand, 1.f, 1.f).SetEase(Ease::InOutSine))
        .SetLoops(-1)
        .SetId(gameObject());

    Ref<Transform> ringRef = ring;
    Tweens::Sequence()
        .AppendCallback([ringRef] {
            if (ringRef) ringRef->SetLocalScale(Vector3(0, 0, 0));
        })
        .AppendInterval(0.85f)
        .Append(DOScale(ring, 1.f, 1.f))
        .AppendInterval(0.15f)
        .SetLoops(-1)
        .SetId(gameObject());

    Ref<Image> imageRef = ringImage;
    // Full alpha returns at 0.85 s, as the ring starts to grow; the fade fills 1.35 to 1.85 s, so
    // the ring reaches full size just as it vanishes.
    Tweens::Sequence()
        .AppendInterval(0.85f)
        .AppendCallback([imageRef] {
            if (imageRef) imageRef->SetAlpha(1.f);
        })
        .AppendInterval(0.5f)
        .Append(DOFade(ringImage, 0.f, 0.5f).SetEase(Ease::InOutSine))
        .AppendInterval(0.15f)
        .SetLoops(-1)
        .SetId(gameObject());
}
