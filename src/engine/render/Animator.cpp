/*
 * Plays clips on game objects through a state machine. The system calls Advance on enabled
 * animators in the tween phase; Advance moves time_, writes the pose, sends clip events, runs
 * behaviours and then looks for a transition, which goes through EnterState. Parameters, resolved
 * targets and behaviour instances are caches built from the current controller, and
 * EnsureInitialised drops them when the controller pointer changes. Events and behaviours run
 * outside code that may switch the state or destroy the animator, so the steps after them check a
 * Ref handle and current_ first.
 */
#include "engine/render/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

// ---------------------------------------------------------------- controller

std::shared_ptr<AnimatorController> AnimatorController::FromClips(std::vector<std::shared_ptr<AnimationClip>> clips) {
    auto c = std::make_shared<AnimatorController>();
    for (auto& clip : clips) {
        // Null clips are skipped, so a state's index can be lower than its clip's place in the
        // input.
        if (clip) c->AddState(clip->name, clip);
    }
    return c;
}

AnimatorState& AnimatorController::AddState(std::string stateName, std::shared_ptr<AnimationClip> clip, float speed) {
    states.push_back(AnimatorState{std::move(stateName), std::move(clip), speed, {}});
    // The reference points into the vector: finish setting up this state before adding another, as
    // growth may move it.
    return states.back();
}

void AnimatorController::AddParameter(std::string paramName, AnimatorControllerParameterType type) {
    // The defaults stay 0 and false. Change them in parameters before an animator initialises,
    // because it copies them at that point.
    Parameter p;
    p.name = std::move(paramName);
    p.type = type;
    parameters.push_back(std::move(p));
}

AnimatorStateTransition& AnimatorController::AddTransition(std::string from, std::string to) {
    AnimatorStateTransition t;
    t.from = std::move(from);
    t.to = std::move(to);
    transitions.push_back(std::move(t));
    // Valid until the next AddTransition, like the reference from AddState. Conditions and exit
    // time are filled in through it.
    return transitions.back();
}

// With duplicate names the first state wins, so later ones cannot be reached by name.
int AnimatorController::FindState(const std::string& stateName) const {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == stateName) return static_cast<int>(i);
    }
    return -1;
}

std::vector<std::shared_ptr<AnimationClip>> AnimatorController::animationClips() const {
    std::vector<std::shared_ptr<AnimationClip>> out;
    for (const auto& s : states) {
        if (s.clip && std::find(out.begin(), out.end(), s.clip) == out.end()) out.push_back(s.clip);
    }
    return out;
}

// ---------------------------------------------------------------- system

void AnimatorSystem::Add(Animator* a) {
    // The duplicate check keeps an animator from advancing twice in one frame.
    if (std::find(animators_.begin(), animators_.end(), a) == animators_.end()) animators_.push_back(a);
}

void AnimatorSystem::Remove(Animator* a) {
    animators_.erase(std::remove(animators_.begin(), animators_.end(), a), animators_.end());
}

void AnimatorSystem::OnTweens(float dt, float unscaledDt) {
    // A snapshot of handles: events may disable or destroy animators, or make new ones.
    std::vector<Ref<Animator>> snapshot(animators_.begin(), animators_.end());
    for (auto& ref : snapshot) {
        Animator* a = ref.Get();
        // Tested at its turn rather than when the snapshot is taken, since an earlier animator's
        // events may have disabled this one. Animators added during the loop wait for the next
        // call.
        if (a && a->isActiveAndEnabled()) a->Advance(a->useUnscaledTime ? unscaledDt : dt);
    }
}

bool AnimatorSystem::Animating() const {
    for (const Animator* a : animators_) {
        if (a && a->animating()) return true;
    }
    return false;
}

// Tells whether another Advance could still alter something. changed_ covers what time alone does
// not show: a Play, a parameter setter or a fresh enable not yet handled by Advance.
bool Animator::animating() const {
    if (!runtimeAnimatorController || current_ < 0 || !isActiveAndEnabled()) return false;
    if (changed_) return true;
    const auto& ctrl = *runtimeAnimatorController;
    const auto& st = ctrl.states[static_cast<std::size_t>(current_)];
    const AnimatorStateInfo info = Info();
    // With either speed at zero the time stands still, so neither the pose nor an exit time can
    // progress.
    if (speed * info.speed == 0) return false;
    if (info.loop) return true;
    // A finished clip holds its last pose; an exit-time transition may still be ahead.
    float until = st.clip ? 1.f : 0.f;
    for (const auto& tr : ctrl.transitions) {
        // Example: a one-shot clip with an exit time of 1.5 counts as animating until normalised
        // time 1.5, though its pose stops at 1. A state without a clip starts from 0 and waits
        // just for exit times.
        if (tr.hasExitTime && (tr.from.empty() || tr.from == st.name)) until = std::max(until, tr.exitTime);
    }
    return info.normalizedTime < until;
}

// ---------------------------------------------------------------- animator

Animator::~Animator() {
    // Covers destruction without a prior OnDisable; the system holds raw pointers, so a leftover
    // entry would dangle. The lookup may return null.
    if (registered_) {
        if (auto* sys = Engine::Get().FindSystem<AnimatorSystem>()) sys->Remove(this);
    }
}

void Animator::OnEnable() {
    Engine::Get().System<AnimatorSystem>().Add(this);
    registered_ = true;
    // Back to the default state after a disable; a state played before the first enable
    // (while a scene or prefab is being built) is kept.
    if (resetOnEnable_) current_ = -1;
    resetOnEnable_ = false;
    // After a reset this enters the default state. The dropped state gets no OnStateExit, because
    // EnterState sees current_ at -1, and parameters keep their values.
    EnsureInitialised();
    changed_ = true;
}

void Animator::OnDisable() {
    if (auto* sys = Engine::Get().FindSystem<AnimatorSystem>()) sys->Remove(this);
    registered_ = false;
    // The reset is put off until the next enable, so the state can still be queried while
    // disabled.
    resetOnEnable_ = !keepAnimatorStateOnDisable;
}

// Called at the start of the public entry points that need a state, so an animator works before
// its first enable and after a controller swap. The comparison is by pointer: parameters added
// later to the same controller are not picked up.
void Animator::EnsureInitialised() {
    const AnimatorController* ctrl = runtimeAnimatorController.get();
    if (ctrl != initialisedFor_) {
        initialisedFor_ = ctrl;
        params_.clear();
        bound_.clear();
        behaviours_.clear();
        // The old index means nothing in the new controller. No exit callbacks run, as the old
        // behaviours are already gone.
        current_ = -1;
        if (ctrl) {
            for (const auto& p : ctrl->parameters) params_[p.name] = Param{p.type, p.defaultFloat, p.defaultInt, p.defaultBool};
        }
    }
    if (ctrl && current_ < 0 && !ctrl->states.empty()) {
        int start = ctrl->defaultState.empty() ? 0 : ctrl->FindState(ctrl->defaultState);
        // An unknown default name falls back to the first state.
        if (start < 0) start = 0;
        // EnterState sets current_ before it runs enter callbacks, so a callback that leads back
        // here does not enter the default state again.
        EnterState(start, 0.f);
    }
}

// Needs a controller and a valid current_. The lower bound keeps divisions by the length finite
// for an empty clip; without a clip the length is 1, so normalised time equals seconds.
float Animator::stateLength() const {
    const auto& st = runtimeAnimatorController->states[static_cast<std::size_t>(current_)];
    return st.clip ? std::max(st.clip->length(), 1e-4f) : 1.f;
}

AnimatorStateInfo Animator::Info() const {
    AnimatorStateInfo info;
    if (!runtimeAnimatorController || current_ < 0) return info;
    const auto& st = runtimeAnimatorController->states[static_cast<std::size_t>(current_)];
    info.name = st.name;
    info.length = stateLength();
    // Not wrapped: 1.25 seconds into a 0.5 second clip gives 2.5, that is, halfway through the
    // third lap.
    info.normalizedTime = time_ / info.length;
    info.speed = st.speed;
    info.loop = st.clip && st.clip->loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (layer != 0) return {};
    // The query may enter the default state, and so run its OnStateEnter callbacks, despite being
    // const.
    const_cast<Animator*>(this)->EnsureInitialised();
    return Info();
}

bool Animator::HasState(int layer, const std::string& stateName) const {
    return layer == 0 && runtimeAnimatorController && runtimeAnimatorController->FindState(stateName) >= 0;
}

// Instances are made on first use and kept per state, so their own data survives leaving and
// re-entering the state until the controller changes.
std::vector<std::unique_ptr<StateMachineBehaviour>>& Animator::Behaviours(int state) {
    auto it = behaviours_.find(state);
    if (it != behaviours_.end()) return it->second;
    auto& list = behaviours_[state];
    for (const auto& make : runtimeAnimatorController->states[static_cast<std::size_t>(state)].behaviours) {
        // A factory may return null; such entries are left out, so callers need no null check.
        if (auto b = make()) list.push_back(std::move(b));
    }
    return list;
}

void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
    changed_ = true;
    if (layer > 0) {
        Log::Warning("Animator.Play: layer " + std::to_string(layer) + " does not exist (" + name() + ")");
        return;
    }
    // Must come before the lookup: it may replace the controller's caches and reset current_, and
    // the index has to belong to the controller now in use.
    EnsureInitialised();
    const int index = runtimeAnimatorController ? runtimeAnimatorController->FindState(stateName) : -1;
    if (index < 0) {
        Log::Warning("Animator.GotoState: State could not be found: " + stateName + " (" + name() + ")");
        return;
    }
    // Minus infinity, the default argument, marks that no time was given. Playing the current
    // state then leaves it running, while an explicit 0 restarts it.
    const bool keep = std::isinf(normalizedTime) && normalizedTime < 0;
    if (keep && index == current_) return;
    EnterState(index, keep ? 0.f : normalizedTime);
}

// Exit callbacks run while current_ and time_ still describe the old state. Re-entering the same
// state skips them but still runs the enter callbacks.
void Animator::EnterState(int index, float normalizedTime) {
    Ref<Animator> self(this);
    if (current_ >= 0 && current_ != index) {
        const AnimatorStateInfo old = Info();
        for (auto& b : Behaviours(current_)) {
            b->OnStateExit(*this, old, 0);
            // The callback may have destroyed this animator; touching a member after that would be
            // invalid.
            if (!self) return;
        }
    }
    current_ = index;
    // Converts to seconds with the new state's length, so current_ must be set first. An offset of
    // 0.25 into a 2 second clip gives 0.5.
    time_ = (std::isfinite(normalizedTime) ? normalizedTime : 0.f) * stateLength();
    // Poses the object at once, so enter callbacks see the new state's first pose.
    Sample();
    const AnimatorStateInfo info = Info();
    for (auto& b : Behaviours(index)) {
        b->OnStateEnter(*this, info, 0);
        if (!self) return;
    }
}

Animator::Bound& Animator::Binding(int state) {
    const AnimationClip* clip = runtimeAnimatorController->states[static_cast<std::size_t>(state)].clip.get();
    auto it = bound_.find(state);
    // A state whose clip was replaced no longer matches and is resolved again.
    if (it != bound_.end() && it->second.clip == clip) return it->second;
    Bound& b = bound_[state];
    b = Bound{clip, {}, {}};
    if (!clip) return b;
    auto findTarget = [&](const std::string& path, const std::string& type) -> Component* {
        Transform* t = path.empty() ? transform() : transform()->Find(path);
        if (!t) return nullptr;
        // Both type names resolve to the Transform; the setter found for the type and property
        // does the rest.
        if (type == "Transform" || type == "GameObject") return t;
        for (const auto& c : t->gameObject()->components()) {
            if (c->TypeName() == type && !c->IsDestroying()) return c.get();
        }
        return nullptr;
    };
    for (const auto& cb : clip->curves) {
        const auto* setter = AnimationBindings::FindFloat(cb.type, cb.property);
        Component* target = findTarget(cb.path, cb.type);
        if (!setter || !target) {
            Log::Warning("Animator: clip " + clip->name + " cannot drive " + cb.path + " " + cb.type + "." +
                         cb.property + " (" + name() + ")");
            // The failed curve is left out of the cached binding, so the warning is not repeated
            // on each sample, just when the binding is rebuilt.
            continue;
        }
        // Points into the clip's own curve list, so the clip must stay alive and its list must not
        // be resized while bound.
        b.floats.push_back({Ref<Component>(target), setter, &cb.curve});
    }
    for (const auto& sb : clip->sprites) {
        const auto* setter = AnimationBindings::FindSprite(sb.type);
        Component* target = findTarget(sb.path, sb.type);
        if (!setter || !target) {
            Log::Warning("Animator: clip " + clip->name + " cannot set the sprite of " + sb.path + " " + sb.type +
                         " (" + name() + ")");
            continue;
        }
        b.sprites.push_back({Ref<Component>(target), setter, &sb.keys});
    }
    return b;
}

void Animator::Sample() {
    if (current_ < 0) return;
    const auto& st = runtimeAnimatorController->states[static_cast<std::size_t>(current_)];
    if (!st.clip) return;
    const float len = stateLength();
    float t = time_;
    if (st.clip->loop) {
        // fmod keeps the sign, so reverse play needs the correction: with length 2, time 5 gives
        // 1, and time -0.5 gives 1.5.
        t = std::fmod(t, len);
        if (t < 0) t += len;
    } else {
        t = std::clamp(t, 0.f, len);
    }
    Bound& b = Binding(current_);
    for (const auto& f : b.floats) {
        // Targets destroyed since binding are skipped.
        if (Component* c = f.target.Get()) (*f.setter)(*c, f.curve->Evaluate(t));
    }
    for (const auto& s : b.sprites) {
        Component* c = s.target.Get();
        if (!c || s.keys->empty()) continue;
        // Picks the last key at or before t, which relies on keys sorted by time. With keys at 0,
        // 0.1 and 0.2, t = 0.15 shows the second; before the first key's time the first is shown.
        const AnimationClip::SpriteKey* shown = &s.keys->front();
        for (const auto& k : *s.keys) {
            if (k.time <= t) shown = &k;
        }
        (*s.setter)(*c, shown->sprite);
    }
}

void Animator::FireEvents(float from, float to) {
    if (from == to || current_ < 0) return;
    // Holds its own share of the clip, because due points into its events and a handler may
    // replace the controller.
    const auto clip = runtimeAnimatorController->states[static_cast<std::size_t>(current_)].clip;
    if (!clip || clip->events.empty()) return;
    const float len = stateLength();
    const bool forward = to > from;
    const float lo = forward ? from : to, hi = forward ? to : from;
    // Events in [from, to) going forward, (to, from] going back; every lap of a looping clip.
    const int firstLap = clip->loop ? static_cast<int>(std::floor(lo / len)) : 0;
    // Caps the work at 65 laps when one step spans a great many laps of a short clip.
    const int lastLap = clip->loop ? std::min(static_cast<int>(std::floor(hi / len)), firstLap + 64) : 0;
    std::vector<std::pair<float, const AnimationEvent*>> due;
    for (int lap = firstLap; lap <= lastLap; ++lap) {
        for (const auto& e : clip->events) {
            // Example: length 1, moving from 0.9 to 2.1, event at 0.5. The laps give 0.5, 1.5 and
            // 2.5, and 1.5 alone lies in the range. The half-open range keeps an event on a step
            // boundary from firing in both steps.
            const float at = static_cast<float>(lap) * len + e.time;
            const bool in = forward ? (at >= lo && at < hi) : (at > lo && at <= hi);
            if (in) due.emplace_back(at, &e);
        }
    }
    if (!forward) std::reverse(due.begin(), due.end());
    Ref<Animator> self(this);
    GameObject* go = gameObject();
    // The list is complete before the first message goes out, so a handler that changes the state
    // or time does not alter which events are sent.
    for (const auto& [at, e] : due) {
        if (!self || !isActiveAndEnabled()) return;  // an event closed the animated object
        go->SendMessage(e->functionName, e->parameter);
    }
}

void Animator::Advance(float dt) {
    EnsureInitialised();
    // Cleared before any callback runs, so a Play or setter called from one stays flagged for the
    // next frame.
    changed_ = false;
    if (!runtimeAnimatorController || current_ < 0) return;
    const int state = current_;
    const auto& st = runtimeAnimatorController->states[static_cast<std::size_t>(state)];
    const float from = time_;
    time_ += dt * speed * st.speed;
    // The pose comes before the events, so handlers see the object at its new time.
    Sample();
    Ref<Animator> self(this);
    FireEvents(from, time_);
    // If an event switched the state, the rest of this step belongs to a state already left.
    if (!self || current_ != state || !isActiveAndEnabled()) return;
    const AnimatorStateInfo info = Info();
    for (auto& b : Behaviours(state)) {
        b->OnStateUpdate(*this, info, 0);
        if (!self) return;
    }
    if (current_ == state) CheckTransitions();
}

// Tries transitions in list order and takes the first that passes, so order is priority. One call
// takes one transition at most.
bool Animator::CheckTransitions() {
    const auto& ctrl = *runtimeAnimatorController;
    const std::string& currentName = ctrl.states[static_cast<std::size_t>(current_)].name;
    const float nt = Info().normalizedTime;
    for (const auto& tr : ctrl.transitions) {
        if (!tr.from.empty() && tr.from != currentName) continue;
        if (tr.from.empty() && tr.to == currentName && tr.conditions.empty()) continue;  // would spin
        // Normalised time is unwrapped, so a looping state past its exit time stays eligible in
        // later laps.
        if (tr.hasExitTime && nt < tr.exitTime) continue;
        if (!tr.hasExitTime && tr.conditions.empty()) continue;  // never taken in this form
        bool pass = true;
        for (const auto& c : tr.conditions) {
            // Conditions must all hold, and a missing parameter fails the transition.
            const Param* p = FindParam(c.parameter);
            if (!p) {
                pass = false;
                break;
            }
            // Types are compared as floats, with bools and triggers as 1 or 0, so one switch
            // serves them.
            const float value = p->type == AnimatorControllerParameterType::Float ? p->f
                                : p->type == AnimatorControllerParameterType::Int ? static_cast<float>(p->i)
                                                                                  : (p->b ? 1.f : 0.f);
            switch (c.mode) {
                case AnimatorCondition::Mode::If: pass = value != 0; break;
                case AnimatorCondition::Mode::IfNot: pass = value == 0; break;
                case AnimatorCondition::Mode::Greater: pass = value > c.threshold; break;
                case AnimatorCondition::Mode::Less: pass = value < c.threshold; break;
                case AnimatorCondition::Mode::Equals: pass = value == c.threshold; break;
                case AnimatorCondition::Mode::NotEqual: pass = value != c.threshold; break;
            }
            if (!pass) break;
        }
        if (!pass) continue;
        const int to = ctrl.FindState(tr.to);
        if (to < 0) {
            Log::Warning("Animator: transition to unknown state " + tr.to + " (" + name() + ")");
            continue;
        }
        // Triggers are used up by the transition that reads them.
        for (const auto& c : tr.conditions) {
            // Done before EnterState, whose callbacks may set the same trigger again or swap the
            // controller.
            auto it = params_.find(c.parameter);
            if (it != params_.end() && it->second.type == AnimatorControllerParameterType::Trigger) it->second.b = false;
        }
        EnterState(to, tr.offset);
        // EnterState may have destroyed this animator, so nothing is touched after it.
        return true;
    }
    return false;
}

Animator::Param* Animator::FindParam(const std::string& n, AnimatorControllerParameterType type, const char* what) {
    EnsureInitialised();
    changed_ = true;  // a setter: transitions are checked at the next advance
    auto it = params_.find(n);
    if (it == params_.end()) {
        Log::Warning("Animator." + std::string(what) + ": parameter '" + n + "' does not exist (" + name() + ")");
        return nullptr;
    }
    if (it->second.type != type) {
        Log::Warning("Animator." + std::string(what) + ": parameter '" + n + "' is of another type (" + name() + ")");
        return nullptr;
    }
    // Use the pointer at once: a controller change clears the map.
    return &it->second;
}

// Used by the getters and by conditions. It neither initialises nor warns, so a getter called
// before initialisation yields 0 or false, not the controller's default.
const Animator::Param* Animator::FindParam(const std::string& n) const {
    auto it = params_.find(n);
    return it == params_.end() ? nullptr : &it->second;
}

void Animator::SetFloat(const std::string& n, float v) {
    if (Param* p = FindParam(n, AnimatorControllerParameterType::Float, "SetFloat")) p->f = v;
}
float Animator::GetFloat(const std::string& n) const {
    const Param* p = FindParam(n);
    return p && p->type == AnimatorControllerParameterType::Float ? p->f : 0.f;
}
void Animator::SetInteger(const std::string& n, int v) {
    // Types are not converted: setting an Int on a Float parameter warns and changes nothing.
    if (Param* p = FindParam(n, AnimatorControllerParameterType::Int, "SetInteger")) p->i = v;
}
int Animator::GetInteger(const std::string& n) const {
    const Param* p = FindParam(n);
    return p && p->type == AnimatorControllerParameterType::Int ? p->i : 0;
}
void Animator::SetBool(const std::string& n, bool v) {
    if (Param* p = FindParam(n, AnimatorControllerParameterType::Bool, "SetBool")) p->b = v;
}
bool Animator::GetBool(const std::string& n) const {
    const Param* p = FindParam(n);
    // Also reads triggers, showing whether one is still waiting to be used.
    return p && (p->type == AnimatorControllerParameterType::Bool || p->type == AnimatorControllerParameterType::Trigger) && p->b;
}
void Animator::SetTrigger(const std::string& n) {
    // Stays set across frames until a transition uses it or ResetTrigger clears it.
    if (Param* p = FindParam(n, AnimatorControllerParameterType::Trigger, "SetTrigger")) p->b = true;
}
void Animator::ResetTrigger(const std::string& n) {
    if (Param* p = FindParam(n, AnimatorControllerParameterType::Trigger, "ResetTrigger")) p->b = false;
}

}  // namespace engine
