#pragma once
// The open and close animation of a popup, on the popup's root object. Opening fades the whole
// popup in through its canvas group (and a dimming backdrop from 0 to its own alpha) while the
// content panel moves, scales or turns into place by one of ten kinds of motion; closing fades
// the group out and takes the content away again, then deactivates the popup (isFadeOutDisable,
// which wins) or destroys it 0.1 s later (isFadeOutDestroy), running callbackAction.
//
// With the defaults it is a self-running toast: it plays in when created, waits delayEndTime
// after the opening motion and plays out, then destroys itself. Windows that open and close by
// code turn isAutoStartAnimate and isAutoEndAnimate off and call OnPlayAnimationIn/Out.
//
// Every tween it starts except the backdrop fade carries the popup's object as its id, so
// Tweens::Kill(popupObject) stops them, and destroying the popup drops them without completion.
#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/LocalRef.h"

namespace engine {
class CanvasGroup;
}  // namespace engine

class UIPopAnimate : public engine::Component {
public:
    JJ_COPYABLE(UIPopAnimate)

    // The kind of motion. NONE and FADE (and any value outside the list) fade alone: the content
    // keeps scale 1.
    enum class ANIMATE_STATE : std::int32_t {
        NONE = 0,
        FADE = 1,
        SCALE = 2,
        SPREAD = 3,
        ROTATE_X = 4,
        ROTATE_Y = 5,
        ROTATE_Z = 6,
        MOVE_UP = 7,
        MOVE_DOWN = 8,
        MOVE_RIGHT = 9,
        MOVE_LEFT = 10,
    };
    JJ_ENUM_IN_CLASS(ANIMATE_STATE, NONE, FADE, SCALE, SPREAD, ROTATE_X, ROTATE_Y, ROTATE_Z, MOVE_UP, MOVE_DOWN,
                     MOVE_RIGHT, MOVE_LEFT)

    UIPopAnimate() = default;
    UIPopAnimate(const UIPopAnimate& other);

    // The motion the windows share: opened and closed by call, scaled in (OutBack) and out
    // (InBack), deactivated rather than destroyed once closed. Callers change what differs.
    static UIPopAnimate* AddWindowMotion(engine::GameObject& host, engine::Image* dark, engine::Transform* content,
                                         float speedIn, float speedOut);

    // ---- set per popup ----
    // Dimming backdrop; on opening its alpha goes from 0 to the alpha it had.
    engine::LocalRef<engine::Image> darkImage;
    // The panel that moves, scales or turns. Required.
    engine::LocalRef<engine::Transform> content;
    bool isAutoStartAnimate = true;
    ANIMATE_STATE animatePopIn = ANIMATE_STATE::SCALE;
    engine::Ease easePopIn = engine::Ease::InOutBack;
    // Seconds of the opening motion and of the backdrop fade.
    float speedPopIn = 0.5f;
    // Seconds of the group fade-in.
    float alphaSpeedPopIn = 0.5f;
    // Strength of the opening motion (scale 1 - v, turn 360 (v - 0.5) degrees, move v screens).
    float easeValuePopIn = 0.3f;
    bool isAutoEndAnimate = true;
    ANIMATE_STATE animatePopOut = ANIMATE_STATE::SCALE;
    engine::Ease easePopOut = engine::Ease::InOutBack;
    // Seconds of the closing motion and of the group fade-out.
    float speedPopOut = 0.5f;
    float easeValuePopOut = 0.3f;
    float delayStartTime = 0;
    // Seconds between the end of the opening motion and the automatic closing.
    float delayEndTime = 0.5f;
    bool isFadeOutDestroy = true;
    bool isFadeOutDisable = false;

    // ---- state ----
    // The group that fades the whole popup; found or added when the component is created.
    engine::Ref<engine::CanvasGroup> canvasGroup;
    // Runs once the closing motion has ended (kept when the popup is only deactivated).
    std::function<void()> callbackAction;

    engine::Transform* contentTransform() const { return content.Get(gameObject()); }
    engine::Image* darkImageGraphic() const { return darkImage.Get(gameObject()); }

    // Also reachable by name ("OnPlayAnimationIn", "OnPlayAnimationOut") for scheduled calls.
    void OnPlayAnimationIn();
    void OnPlayAnimationOut();
    void PopStart() { OnPlayAnimationIn(); }
    void PopEnd() { OnPlayAnimationOut(); }
    // Stores action as callbackAction, then closes.
    void PopEnd(std::function<void()> action);

    void Awake() override;
    void OnDestroy() override;

private:
    // The content's opening and closing tweens, from the start pose set here.
    engine::Tweener ContentIn(engine::Transform* c);
    engine::Tweener ContentOut(engine::Transform* c);
    // The end of closing: deactivate or destroy, and the callback.
    void FinishClose();
};
