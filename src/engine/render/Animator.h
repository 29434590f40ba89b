#pragma once
// Animation state machine: a controller holds states (each playing a clip at a speed),
// parameters and transitions; an Animator component plays it on its object after Update
// (the engine's tween phase). The normalised time of a state is its time over the clip's
// length and keeps growing past 1 (a looping clip wraps its pose, a one-shot holds its end).
// Transitions are immediate (no cross-fade).
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/render/AnimationClip.h"

namespace engine {

class Animator;

struct AnimatorStateInfo {
    std::string name;
    float normalizedTime = 0;
    float length = 0;
    float speed = 1;
    bool loop = false;
    bool IsName(const std::string& n) const { return name == n; }
};

// Code run as an animator enters, stays in and leaves a state.
class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
    virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
    virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
};

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };

struct AnimatorCondition {
    enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };
    Mode mode = Mode::If;
    std::string parameter;
    float threshold = 0;
};

struct AnimatorStateTransition {
    std::string from;  // empty: from any state
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;  // normalised time at which an exit-time transition may leave
    float offset = 0;    // normalised time the new state starts at
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;
    float speed = 1;
    // Each animator makes its own behaviours from these.
    std::vector<std::function<std::unique_ptr<StateMachineBehaviour>()>> behaviours;
    template <class B, class... Args>
    AnimatorState& AddBehaviour(Args... args) {
        behaviours.push_back([=] { return std::make_unique<B>(args...); });
        return *this;
    }
};

class AnimatorController {
public:
    std::string name;
    std::vector<AnimatorState> states;
    std::string defaultState;  // empty: the first state
    struct Parameter {
        std::string name;
        AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
        float defaultFloat = 0;
        int defaultInt = 0;
        bool defaultBool = false;
    };
    std::vector<Parameter> parameters;
    std::vector<AnimatorStateTransition> transitions;

    // A controller with one state per clip, named after the clip; the first is the default.
    static std::shared_ptr<AnimatorController> FromClips(std::vector<std::shared_ptr<AnimationClip>> clips);
    AnimatorState& AddState(std::string stateName, std::shared_ptr<AnimationClip> clip, float speed = 1);
    void AddParameter(std::string paramName, AnimatorControllerParameterType type);
    AnimatorStateTransition& AddTransition(std::string from, std::string to);
    int FindState(const std::string& stateName) const;
    // The clips of every state, in state order (duplicates once).
    std::vector<std::shared_ptr<AnimationClip>> animationClips() const;
};

class Animator : public Component {
public:
    JJ_COPYABLE(Animator)
    Animator() = default;
    explicit Animator(std::shared_ptr<AnimatorController> controller) : runtimeAnimatorController(std::move(controller)) {}
    Animator(const Animator& o)
        : Component(o), runtimeAnimatorController(o.runtimeAnimatorController), speed(o.speed),
          useUnscaledTime(o.useUnscaledTime), keepAnimatorStateOnDisable(o.keepAnimatorStateOnDisable) {}
    ~Animator() override;

    std::shared_ptr<AnimatorController> runtimeAnimatorController;
    float speed = 1;
    bool useUnscaledTime = false;
    // Off: the animator returns to its default state each time it is enabled.
    bool keepAnimatorStateOnDisable = false;

    // Plays a state. Without a normalised time a state already playing keeps going; with one,
    // the state (re)starts there. An unknown state logs a warning and changes nothing.
    void Play(const std::string& stateName, int layer = -1,
              float normalizedTime = -std::numeric_limits<float>::infinity());
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
    bool HasState(int layer, const std::string& stateName) const;

    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);

    // Moves the current state on by dt seconds (times the speeds): pose, events, behaviours,
    // transitions. The engine calls it every frame; tests and tools may call it directly.
    void Advance(float dt);
    // Forgets resolved targets (after the animated hierarchy changed).
    void Rebind() { bound_.clear(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Param {
        AnimatorControllerParameterType type;
        float f = 0;
        int i = 0;
        bool b = false;
    };
    struct BoundFloat {
        Ref<Component> target;
        const AnimationBindings::FloatSetter* setter;
        const AnimationCurve* curve;
    };
    struct BoundSprite {
        Ref<Component> target;
        const AnimationBindings::SpriteSetter* setter;
        const std::vector<AnimationClip::SpriteKey>* keys;
    };
    struct Bound {
        const AnimationClip* clip = nullptr;
        std::vector<BoundFloat> floats;
        std::vector<BoundSprite> sprites;
    };
    void EnsureInitialised();
    void EnterState(int index, float normalizedTime);
    void Sample();
    void FireEvents(float from, float to);
    bool CheckTransitions();
    Param* FindParam(const std::string& name, AnimatorControllerParameterType type, const char* what);
    const Param* FindParam(const std::string& name) const;
    Bound& Binding(int state);
    float stateLength() const;
    AnimatorStateInfo Info() const;
    std::vector<std::unique_ptr<StateMachineBehaviour>>& Behaviours(int state);

    const AnimatorController* initialisedFor_ = nullptr;
    int current_ = -1;
    float time_ = 0;  // seconds into the current state (unwrapped)
    std::unordered_map<std::string, Param> params_;
    std::unordered_map<int, Bound> bound_;
    std::unordered_map<int, std::vector<std::unique_ptr<StateMachineBehaviour>>> behaviours_;
    bool registered_ = false;
    bool resetOnEnable_ = false;
};

// Advances every enabled animator once a frame, after Update.
class AnimatorSystem : public EngineSystem {
public:
    static constexpr int kOrder = 100;
    void OnTweens(float dt, float unscaledDt) override;
    void Add(Animator* a);
    void Remove(Animator* a);

private:
    std::vector<Animator*> animators_;
};

}  // namespace engine
