/*
 * Plays a popup's opening and closing as tweens on a canvas group, an optional backdrop and a
 * content panel. Awake registers the two play methods by name for delayed calls and finds or adds
 * the canvas group. ContentIn and ContentOut choose the panel's motion, and that motion's
 * completion drives what follows: an automatic closing after the opening, or FinishClose after the
 * closing. For this reason every style returns a tween, even those that do not move the panel.
 */
#include "ui/framework/UIPopAnimate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Screen.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

using engine::Vector3;
using State = UIPopAnimate::ANIMATE_STATE;

namespace {

// Angles read from a transform are in [0, 360); a turn "from where it is" starts from the
// nearest signed reading, so a panel resting at 0 turns by the closing angle and no more.
Vector3 SignedAngles(Vector3 a) {
    // 350 becomes -10, while 180 and below stay as they are.
    for (int i = 0; i < 3; ++i) {
        if (a[i] > 180.f) a[i] -= 360.f;
    }
    return a;
}

// Maps v to an angle around one axis, with 0.5 as the neutral point: 0.5 gives 0, 0.75 gives 90,
// 0.25 gives -90 and 1 gives 180. Kinds other than X and Y turn around Z.
Vector3 TurnFor(State kind, float v) {
    const float angle = 360.f * (v - 0.5f);
    switch (kind) {
        case State::ROTATE_X: return {angle, 0, 0};
        case State::ROTATE_Y: return {0, angle, 0};
        default: return {0, 0, angle};
    }
}

float ScreenW() { return static_cast<float>(engine::Screen::width()); }
float ScreenH() { return static_cast<float>(engine::Screen::height()); }

}  // namespace

// Sets up a popup that plays only when told to and is hidden, not destroyed, after closing, so the
// host can be opened again. The ease values and the alpha speed are not set here and keep the
// component's defaults.
UIPopAnimate* UIPopAnimate::AddWindowMotion(engine::GameObject& host, engine::Image* dark, engine::Transform* content,
                                            float speedIn, float speedOut) {
    auto* pop = host.AddComponent<UIPopAnimate>();
    pop->darkImage = dark;
    pop->content = content;
    pop->isAutoStartAnimate = false;
    pop->isAutoEndAnimate = false;
    pop->isFadeOutDestroy = false;
    pop->isFadeOutDisable = true;
    pop->animatePopIn = State::SCALE;
    pop->animatePopOut = State::SCALE;
    pop->speedPopIn = speedIn;
    pop->speedPopOut = speedOut;
    pop->easePopIn = engine::Ease::OutBack;
    pop->easePopOut = engine::Ease::InBack;
    return pop;
}

// Copies the settings only. A pending close callback stays with the original, and the canvas group
// is looked up by the copy's own Awake.
UIPopAnimate::UIPopAnimate(const UIPopAnimate& o)
    : Component(o),
      isAutoStartAnimate(o.isAutoStartAnimate),
      animatePopIn(o.animatePopIn),
      easePopIn(o.easePopIn),
      speedPopIn(o.speedPopIn),
      alphaSpeedPopIn(o.alphaSpeedPopIn),
      easeValuePopIn(o.easeValuePopIn),
      isAutoEndAnimate(o.isAutoEndAnimate),
      animatePopOut(o.animatePopOut),
      easePopOut(o.easePopOut),
      speedPopOut(o.speedPopOut),
      easeValuePopOut(o.easeValuePopOut),
      delayStartTime(o.delayStartTime),
      delayEndTime(o.delayEndTime),
      isFadeOutDestroy(o.isFadeOutDestroy),
      isFadeOutDisable(o.isFadeOutDisable) {
    // The copy's backdrop and content are the same parts of the copied popup.
    darkImage.Rebase(o.darkImage, o.gameObject());
    content.Rebase(o.content, o.gameObject());
}

void UIPopAnimate::Awake() {
    // These names are what the Invoke calls below use; renaming one side alone would break the
    // delayed opening and the automatic closing.
    RegisterHandler("OnPlayAnimationIn", [this] { OnPlayAnimationIn(); });
    RegisterHandler("OnPlayAnimationOut", [this] { OnPlayAnimationOut(); });

    engine::CanvasGroup* cg = gameObject()->GetComponent<engine::CanvasGroup>();
    if (!cg) cg = gameObject()->AddComponent<engine::CanvasGroup>();
    canvasGroup = cg;

    if (!isAutoStartAnimate) return;
    if (delayStartTime <= 0) {
        OnPlayAnimationIn();
    } else {
        // Hides the popup during the delay; otherwise it would show at full size and then start
        // its opening.
        cg->SetAlpha(0);
        Invoke("OnPlayAnimationIn", delayStartTime);
    }
}

// Stops the tweens tagged with this object through SetId, which would otherwise go on driving a
// destroyed popup.
void UIPopAnimate::OnDestroy() { engine::Tweens::Kill(engine::TweenId(gameObject())); }

void UIPopAnimate::PopEnd(std::function<void()> action) {
    // Stored before the closing starts, because FinishClose reads it. An empty action clears one
    // left from an earlier closing.
    callbackAction = std::move(action);
    OnPlayAnimationOut();
}

void UIPopAnimate::OnPlayAnimationIn() {
    engine::GameObject* self = gameObject();
    if (engine::Image* dark = darkImageGraphic()) {
        // The backdrop's current alpha is the fade's target, so it must be read before it is set
        // to 0: a backdrop at 0.6 drops to 0 and returns to 0.6.
        const float alpha = dark->alpha();
        dark->SetAlpha(0);
        engine::DOFade(dark, alpha, speedPopIn);
    }
    if (engine::CanvasGroup* cg = canvasGroup.Get()) {
        cg->SetAlpha(0);
        engine::DOFade(cg, 1.f, alphaSpeedPopIn).SetId(self);
    }
    engine::Tweener motion;
    if (engine::Transform* c = contentTransform()) {
        motion = ContentIn(c);
    } else {
        // Without a panel the popup still keeps its timeline, so it closes and ends as set.
        engine::Log::Error("UIPopAnimate: no content on " + self->name());
        motion = engine::Tweens::DelayedCall(speedPopIn, [] {}).SetId(self);
    }
    if (isAutoEndAnimate) {
        // The delay counts from the end of the panel's motion, not from the start of the opening.
        // The Ref covers a popup destroyed before the tween completes.
        motion.OnComplete([ref = engine::Ref<UIPopAnimate>(this)] {
            if (UIPopAnimate* p = ref.Get()) p->Invoke("OnPlayAnimationOut", p->delayEndTime);
        });
    }
}

void UIPopAnimate::OnPlayAnimationOut() {
    engine::GameObject* self = gameObject();
    // The backdrop gets no fade of its own here, so it keeps the alpha that the next opening reads
    // as its target.
    if (engine::CanvasGroup* cg = canvasGroup.Get()) engine::DOFade(cg, 0.f, speedPopOut).SetId(self);
    engine::Tweener motion;
    if (engine::Transform* c = contentTransform()) {
        motion = ContentOut(c);
    } else {
        engine::Log::Error("UIPopAnimate: no content on " + self->name());
        motion = engine::Tweens::DelayedCall(speedPopOut, [] {}).SetId(self);
    }
    // Closing ends with the panel's motion; the group fade beside it has the same length.
    motion.OnComplete([ref = engine::Ref<UIPopAnimate>(this)] {
        if (UIPopAnimate* p = ref.Get()) p->FinishClose();
    });
}

void UIPopAnimate::FinishClose() {
    // Hiding takes precedence when both flags are set. With neither set, the popup stays as the
    // animation left it and the callback does not run.
    if (isFadeOutDisable) {
        // Kept for the next closing: a popup that is only hidden closes the same way again.
        if (callbackAction) {
            // Runs a copy, so the callback may replace callbackAction, for instance through
            // PopEnd, without destroying the function being executed.
            auto action = callbackAction;
            action();
        }
        gameObject()->SetActive(false);
    } else if (isFadeOutDestroy) {
        engine::Destroy(gameObject(), 0.1f);
        if (callbackAction) {
            // Moved out and cleared before the call, so this callback cannot run a second time.
            // The delayed Destroy above leaves the object in place while it runs.
            auto action = std::move(callbackAction);
            callbackAction = nullptr;
            action();
        }
    }
}

// Puts the panel at its starting pose at once and returns the tween to its resting pose: scale 1,
// angle 0, or 0 on the moved axis. The resting pose is fixed, not read from the panel.
engine::Tweener UIPopAnimate::ContentIn(engine::Transform* c) {
    engine::GameObject* self = gameObject();
    const float v = easeValuePopIn;
    const float d = speedPopIn;
    switch (animatePopIn) {
        case State::SCALE:
            // With v = 0.2 the panel grows from 0.8 to 1.
            c->SetLocalScale(Vector3(1 - v));
            return engine::DOScale(c, 1.f, d).SetEase(easePopIn).SetId(self);
        case State::SPREAD:
            // The opposite of SCALE: with v = 0.2 the panel starts at 2 and shrinks to 1.
            c->SetLocalScale(Vector3(1 + 5 * v));
            return engine::DOScale(c, 1.f, d).SetEase(easePopIn).SetId(self);
        case State::ROTATE_X:
        case State::ROTATE_Y:
        case State::ROTATE_Z: {
            const Vector3 from = TurnFor(animatePopIn, v);
            c->SetLocalEulerAngles(from);
            // The start is passed explicitly because a -90 turn would read back from the transform
            // as 270 and the panel would rotate the long way round.
            return engine::DOLocalRotate(c, {0, 0, 0}, d, engine::RotateMode::FastBeyond360)
                .From(from)
                .SetEase(easePopIn)
                .SetId(self);
        }
        case State::MOVE_UP:
        case State::MOVE_DOWN: {
            Vector3 p = c->localPosition();
            // The name gives the direction of travel, so MOVE_UP starts below: from y 0 with v =
            // 0.5 on a 1000-pixel screen, it begins at -500 and rises to 0.
            p.y += animatePopIn == State::MOVE_UP ? -v * ScreenH() : v * ScreenH();
            p.z = c->position().z;
            c->SetLocalPosition(p);
            return engine::DOLocalMoveY(c, 0.f, d).SetEase(easePopIn).SetId(self);
        }
        case State::MOVE_RIGHT:
        case State::MOVE_LEFT: {
            Vector3 p = c->localPosition();
            // MOVE_RIGHT likewise starts to the left, by v times the screen width.
            p.x += animatePopIn == State::MOVE_RIGHT ? -v * ScreenW() : v * ScreenW();
            p.z = c->position().z;
            c->SetLocalPosition(p);
            return engine::DOLocalMoveX(c, 0.f, d).SetEase(easePopIn).SetId(self);
        }
        case State::NONE:
        case State::FADE:
        default:
            // The panel stands still at full size; the tween from 1 to 1 only supplies the
            // duration, so that completion still fires after d.
            c->SetLocalScale(Vector3(1));
            return engine::DOScale(c, 1.f, d).SetEase(easePopIn).SetId(self);
    }
}

// Starts from the panel's current pose and returns the tween whose completion ends the closing.
engine::Tweener UIPopAnimate::ContentOut(engine::Transform* c) {
    engine::GameObject* self = gameObject();
    const float v = easeValuePopOut;
    const float d = speedPopOut;
    switch (animatePopOut) {
        case State::SCALE:
            // No easing of its own here: the tween facility's default.
            return engine::DOScale(c, 1 - v, d).SetId(self);
        case State::SPREAD:
            // With v = 0.2 the panel swells from its current scale to 2 while the group fades out.
            return engine::DOScale(c, 1 + 5 * v, d).SetEase(easePopOut).SetId(self);
        case State::ROTATE_X:
        case State::ROTATE_Y:
        case State::ROTATE_Z:
            // The target is an absolute angle, not an added one: v = 0.75 turns a resting panel to
            // 90, and v = 0.5 leaves it unturned.
            return engine::DOLocalRotate(c, TurnFor(animatePopOut, v), d, engine::RotateMode::FastBeyond360)
                .From(SignedAngles(c->localEulerAngles()))
                .SetEase(easePopOut)
                .SetId(self);
        case State::MOVE_UP:
        case State::MOVE_DOWN: {
            // Leaves in the named direction, measured from where the panel is now: from y 0 with v
            // = 0.5 on a 1000-pixel screen, MOVE_UP ends at 500.
            const float to = c->localPosition().y + (animatePopOut == State::MOVE_UP ? v * ScreenH() : -v * ScreenH());
            return engine::DOLocalMoveY(c, to, d).SetEase(easePopOut).SetId(self);
        }
        case State::MOVE_RIGHT:
        case State::MOVE_LEFT: {
            const float to = c->localPosition().x + (animatePopOut == State::MOVE_RIGHT ? v * ScreenW() : -v * ScreenW());
            return engine::DOLocalMoveX(c, to, d).SetEase(easePopOut).SetId(self);
        }
        case State::NONE:
        case State::FADE:
        default:
            // Nothing moves for a panel already at scale 1, but the tween still lasts d, so
            // FinishClose waits for the group's fade.
            return engine::DOScale(c, 1.f, d).SetId(self);
    }
}
