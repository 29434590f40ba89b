#pragma once
// A state machine of named states with enter, update and exit actions, ticked once per frame.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace VellUtils {

class IState {
public:
    virtual ~IState() = default;
    virtual std::string Name() const = 0;
    virtual void OnEnter() = 0;
    virtual void OnUpdate() = 0;
    virtual void OnExit() = 0;
};

class State : public IState {
public:
    using Action = std::function<void()>;
    explicit State(std::string name, Action onEnter = {}, Action onUpdate = {}, Action onExit = {})
        : name(std::move(name)), onEnter(std::move(onEnter)), onUpdate(std::move(onUpdate)), onExit(std::move(onExit)) {}

    std::string Name() const override { return name; }
    void OnEnter() override {
        if (onEnter) onEnter();
    }
    void OnUpdate() override {
        if (onUpdate) onUpdate();
    }
    void OnExit() override {
        if (onExit) onExit();
    }

    std::string name;
    Action onEnter, onUpdate, onExit;
};

class FSM {
public:
    using StatePtr = std::shared_ptr<IState>;

    explicit FSM(bool debug = false) : debug(debug) {}

    StatePtr AddState(std::string name, State::Action onEnter = {}, State::Action onUpdate = {},
                      State::Action onExit = {});
    // Adds state unless it is already listed (warned); the first state added becomes current
    // without its enter action.
    void AddState(const StatePtr& state);
    void AddStates(const std::vector<StatePtr>& states);

    StatePtr GetState(std::string_view stateName) const;
    StatePtr GetState(const StatePtr& state) const;
    bool CompareState(const StatePtr& state) const { return state && currentState == state; }
    bool CompareState(std::string_view name) const { return currentState && currentState->Name() == name; }

    // Exit of the current state, then enter of the new one. A state that is missing or not
    // listed is warned about and the current state stays.
    void ChangeState(const StatePtr& state);
    void ChangeState(std::string_view name);
    // Leaves and re-enters the current state.
    void ResetState() { ChangeState(currentState); }

    // timer < 0 means the frame's duration; a duration of 0, pause or no state does nothing.
    void Tick(float timer = -1);
    // Runs the action registered under that name in callbackDic, if any.
    void SendMessage(std::string_view function);
    // Exit of the current state, then no current state and no states.
    void RemoveAllState();

    std::vector<StatePtr> fsmList;
    bool debug;
    StatePtr currentState;
    StatePtr preState;
    float duration = 0;
    bool paused = false;
    std::map<std::string, std::function<void()>, std::less<>> callbackDic;
};

}  // namespace VellUtils
