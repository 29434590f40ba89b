/*
 * Lets animation states act on game objects and parameters: one behaviour sends a message to the
 * animated object's parent, the other writes random floats. A non-looping state draws its value on
 * entry, a looping one during updates.
 */
#include "services/FSMAnimatorBehaviours.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "services/BhvFSM.h"
#include "services/MyRandom.h"

namespace VellUtils {

void FSMMessagePass::Pass(engine::Animator& animator, bool flag, const char* what) const {
    if (!flag || StateName.empty()) return;
    engine::Transform* parent = animator.transform() ? animator.transform()->parent() : nullptr;
    if (!parent) return;
    parent->gameObject()->SendMessage(BhvFSM::HandlerName(StateName, what), {}, false);
}

void FSMRandomValue::OnStateEnter(engine::Animator& a, const engine::AnimatorStateInfo& s, int) {
    lastRepetition_ = 0;
    if (!s.loop) a.SetFloat(floatKey, MyRandom::Range(minValue, maxValue));
}

void FSMRandomValue::OnStateUpdate(engine::Animator& a, const engine::AnimatorStateInfo& s, int) {
    if (!s.loop) return;
    const float t = s.normalizedTime;
    const long repetition = static_cast<long>(std::floor(t));
    // Once near the start of each repetition after the first, however many frames fall there.
    if (t >= 1.f && t - std::floor(t) <= 0.1f && repetition > lastRepetition_) {
        // At t = 2.05 a value is drawn and 2 is stored; at 2.08 the repetition is still 2, so
        // nothing more is drawn.
        lastRepetition_ = repetition;
        a.SetFloat(floatKey, MyRandom::Range(minValue, maxValue));
    }
}

}  // namespace VellUtils
