#pragma once
// Animation-state behaviours: they act as the animator enters, updates or leaves their state.
#include <string>
#include <vector>

#include "engine/render/Animator.h"

namespace VellUtils {

// Calls "On<StateName>Enter/Update/Exit" on the parent of the animated object.
class FSMMessagePass : public engine::StateMachineBehaviour {
public:
    std::string StateName;
    bool enter = true;
    bool update = false;
    bool exit = false;

    void OnStateEnter(engine::Animator& a, const engine::AnimatorStateInfo&, int) override { Pass(a, enter, "Enter"); }
    void OnStateUpdate(engine::Animator& a, const engine::AnimatorStateInfo&, int) override { Pass(a, update, "Update"); }
    void OnStateExit(engine::Animator& a, const engine::AnimatorStateInfo&, int) override { Pass(a, exit, "Exit"); }

private:
    void Pass(engine::Animator& animator, bool flag, const char* what) const;
};

// Sets a float parameter to a random value at the start of the state (each repetition if it loops).
class FSMRandomValue : public engine::StateMachineBehaviour {
public:
    std::string floatKey;
    float minValue = 0.f;
    float maxValue = 1.f;

    void OnStateEnter(engine::Animator& a, const engine::AnimatorStateInfo& s, int) override;
    void OnStateUpdate(engine::Animator& a, const engine::AnimatorStateInfo& s, int) override;

private:
    long lastRepetition_ = 0;  // repetitions already given a value (each animator has its own copy)
};

// Resets triggers as its state is entered and left.
class FSMClearSignals : public engine::StateMachineBehaviour {
public:
    std::vector<std::string> ClearEnter;
    std::vector<std::string> ClearExit;

    void OnStateEnter(engine::Animator& a, const engine::AnimatorStateInfo&, int) override {
        for (const auto& t : ClearEnter) a.ResetTrigger(t);
    }
    void OnStateExit(engine::Animator& a, const engine::AnimatorStateInfo&, int) override {
        for (const auto& t : ClearExit) a.ResetTrigger(t);
    }
};

}  // namespace VellUtils
