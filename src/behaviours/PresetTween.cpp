/*
 * Builds one tween for the chosen type and guards it with isTween, so repeated presses cannot
 * stack animations. RunTween sets the flag once the tween is active, and the tween's kill callback
 * or OnDisable clears it. Start must have stored the rest scale before a scale punch uses it.
 */
#include "behaviours/PresetTween.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Graphic.h"

using engine::Vector3;

void PresetTween::Start() { _scale = transform()->localScale(); }

void PresetTween::OnDisable() {
    // Kill (not complete): the object stays where the animation left it, and may play again.
    tween_.Kill();
    isTween = false;
}

void PresetTween::RunTween() {
    if (isTween) return;
    engine::Transform* t = transform();
    engine::Graphic* graphic = gameObject()->GetComponent<engine::Graphic>();
    // Checked before anything is changed, so a missing graphic leaves the object as it was; the
    // other types need none.
    if ((type == TweenType::FadeInOut || type == TweenType::FadeWave) && !graphic) {
        engine::Log::Warning("PresetTween on " + gameObject()->name() + " has no UI graphic to fade");
        return;
    }
    const float d = duration;
    const float p = power;
    // Tagged with the object (its destruction drops the tween); a kill as well as the end frees
    // the component for the next run.
    auto clear = [this] { isTween = false; };
    switch (type) {
        case TweenType::PunchScale:
            // A run killed midway leaves a distorted scale, and without this reset the next punch
            // would start from that and settle back on it.
            t->SetLocalScale(_scale);
            tween_ = engine::DOPunchScale(t, Vector3(0.1f) * p, d, 10, 1.f).SetId(gameObject()).OnKill(clear);
            break;
        case TweenType::PunchRotate:
            tween_ = engine::DOPunchRotation(t, Vector3(0, 0, 30) * p, d, 10, 1.f).SetId(gameObject()).OnKill(clear);
            break;
        case TweenType::FadeInOut:
            tween_ = engine::Tweens::Sequence()
                         .Append(engine::DOFade(graphic, std::clamp(1.f - p, 0.f, 1.f), d / 2.f))
                         .Append(engine::DOFade(graphic, 1.f, d / 2.f))
                         .SetId(gameObject())
                         .OnKill(clear);
            break;
        case TweenType::FadeWave:
            // Grows from nothing to 1 + power over the whole duration. Insert at 0 runs that
            // growth alongside the two appended fades, so the object ends enlarged and fully
            // faded.
            t->SetLocalScale(Vector3(0));
            tween_ = engine::Tweens::Sequence()
                         .Append(engine::DOFade(graphic, 1.f, d / 2.f))
                         .Append(engine::DOFade(graphic, 0.f, d / 2.f))
                         .Insert(0.f, engine::DOScale(t, 1.f + p, d))
                         .SetId(gameObject())
                         .OnKill(clear);
            break;
        case TweenType::JellyBounce:
            tween_ = engine::Tweens::Sequence()
                         .Append(engine::DOScale(t, Vector3(1 + 0.1f * p, 1 - 0.1f * p, 1), 0.33f * d))
                         .Append(engine::DOScale(t, Vector3(1 - 0.1f * p, 1 + 0.05f * p, 1), 0.33f * d))
                         .Append(engine::DOScale(t, Vector3(1), 0.33f * d))
                         .SetId(gameObject())
                         .OnKill(clear);
            break;
        // Returns before the flag is set, so the component stays free to run.
        default: engine::Log::Warning("PresetTween: unknown tween type"); return;
    }
    // Taken from the tween itself, so one that never became active does not block later runs.
    isTween = tween_.IsActive();
}
