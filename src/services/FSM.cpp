/*
 * Runs a machine of shared state objects, with at most one current. ChangeState calls the old
 * state's exit action and then the new one's enter action, and Tick adds up the time in the state
 * and calls its update action. States are listed by identity, not by name, so two may share a name
 * and a lookup by name finds the one added first.
 */
#include "services/FSM.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace VellUtils {

FSM::StatePtr FSM::AddState(std::string name, State::Action onEnter, State::Action onUpdate, State::Action onExit) {
    auto state = std::make_shared<State>(std::move(name), std::move(onEnter), std::move(onUpdate), std::move(onExit));
    AddState(state);
    return state;
}

void FSM::AddState(const StatePtr& state) {
    if (!state) {
        engine::Log::Warning("FSM:STATE IS NULL");
        return;
    }
    if (std::find(fsmList.begin(), fsmList.end(), state) != fsmList.end()) {
        engine::Log::Warning("FSM:Had added " + state->Name());
        return;
    }
    fsmList.push_back(state);
    // The first state becomes current without its enter action being run.
    if (!currentState) currentState = state;
}

void FSM::AddStates(const std::vector<StatePtr>& states) {
    for (const auto& s : states) AddState(s);
}

FSM::StatePtr FSM::GetState(std::string_view stateName) const {
    for (const auto& s : fsmList)
        if (s->Name() == stateName) return s;
    return nullptr;
}

FSM::StatePtr FSM::GetState(const StatePtr& state) const {
    return std::find(fsmList.begin(), fsmList.end(), state) != fsmList.end() ? state : nullptr;
}

void FSM::ChangeState(const StatePtr& state) {
    if (!state) {
        engine::Log::Warning("FSM:STATE IS NULL");
        return;
    }
    if (!GetState(state)) {
        engine::Log::Warning("FSM:STATE " + state->Name() + " NOT IN LIST");
        return;
    }
    StatePtr old = currentState;  // kept alive through its own exit action
    // Exit runs while currentState and duration still describe the old state. Enter runs after
    // both are updated, so it sees the new state, a duration of 0 and the old state in preState.
    // Changing to the current state runs both actions again.
    if (old) old->OnExit();
    preState = old;
    currentState = state;
    duration = 0;
    state->OnEnter();
    if (debug) engine::Log::Info((old ? old->Name() : std::string()) + " > " + state->Name());
}

void FSM::ChangeState(std::string_view name) {
    if (StatePtr s = GetState(name)) {
        ChangeState(s);
        return;
    }
    engine::Log::Warning("FSM:STATE " + std::string(name) + " NOT IN LIST");
}

void FSM::Tick(float timer) {
    // A negative timer asks for the engine's frame time; zero does nothing.
    if (timer < 0) timer = engine::Time::deltaTime();
    if (timer == 0 || paused || !currentState) return;
    duration += timer;
    // Holds the state alive if its update action changes state or empties the list.
    StatePtr s = currentState;
    s->OnUpdate();
}

void FSM::SendMessage(std::string_view function) {
    auto it = callbackDic.find(function);
    if (it == callbackDic.end() || !it->second) return;
    auto action = it->second;  // the action may replace its own entry
    action();
}

void FSM::RemoveAllState() {
    if (StatePtr s = currentState) s->OnExit();
    currentState.reset();
    fsmList.clear();
}

}  // namespace VellUtils
