/*
 * Keeps the name of the current state and turns each change, and each unpaused frame in which time
 * passes, into a handler call on the owning game object. Changes to the current name here go
 * through SetCurrent, so the cached update handler name follows it. An empty current name means no
 * state is active, which is why blank names are refused.
 */
#include "services/BhvFSM.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace VellUtils {
namespace {
bool IsBlank(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}
}  // namespace

std::string BhvFSM::HandlerName(std::string_view state, std::string_view what) {
    std::string n = "On";
    n += state;
    // An empty state leaves just "On", with no letter to raise. The cast is needed because toupper
    // is undefined for negative chars.
    if (n.size() > 2) n[2] = static_cast<char>(std::toupper(static_cast<unsigned char>(n[2])));
    n += what;
    return n;
}

void BhvFSM::AddState(const std::string& name) {
    if (IsBlank(name)) {
        engine::Log::Warning("FSM:STATE IS NULL");
        return;
    }
    if (std::find(stateList.begin(), stateList.end(), name) != stateList.end()) {
        engine::Log::Warning("FSM:Had added " + name);
        return;
    }
    stateList.push_back(name);
    if (currentState.empty()) SetCurrent(name);
}

void BhvFSM::AddStates(const std::vector<std::string>& names) {
    for (const auto& n : names) AddState(n);
}

std::optional<std::string> BhvFSM::GetState(std::string_view stateName) const {
    auto it = std::find(stateList.begin(), stateList.end(), stateName);
    if (it == stateList.end()) return std::nullopt;
    return *it;
}

void BhvFSM::ChangeState(const std::string& name) {
    if (!GetState(name)) {
        engine::Log::Warning("FSM:STATE " + name + " NOT IN LIST");
        return;
    }
    // A copy: the exit handler runs while currentState still holds the old name, and SetCurrent
    // overwrites that field before the log line reads it.
    const std::string old = currentState;
    if (!IsBlank(old)) Call(HandlerName(old, "Exit"));
    duration = 0;
    preState = old;
    SetCurrent(name);
    Call(HandlerName(name, "Enter"));
    if (debug) engine::Log::Info(old + " > " + name);
}

void BhvFSM::ResetState() {
    if (currentState.empty()) {
        engine::Log::Warning("FSM:STATE IS NULL");
        return;
    }
    // A copy: ChangeState takes a reference, and its handlers and SetCurrent can rewrite
    // currentState while the name is in use.
    ChangeState(std::string(currentState));
}

void BhvFSM::RemoveAllState() {
    if (!IsBlank(currentState)) Call(HandlerName(currentState, "Exit"));
    SetCurrent("");
    stateList.clear();
}

void BhvFSM::Update() {
    const float dt = engine::Time::deltaTime();
    if (paused || dt == 0 || currentState.empty()) return;
    duration += dt;
    // A copy: the handler may change state, which rewrites updateHandler_ during the call.
    Call(std::string(updateHandler_));
}

void BhvFSM::SetCurrent(const std::string& name) {
    currentState = name;
    updateHandler_ = name.empty() ? std::string() : HandlerName(name, "Update");
}

void BhvFSM::Call(const std::string& handler) {
    if (engine::GameObject* go = gameObject()) go->SendMessage(handler, {}, false);
}

}  // namespace VellUtils
