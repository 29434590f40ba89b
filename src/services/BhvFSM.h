#pragma once
// A state machine of state names on a scene object. For a state "idle" the handlers
// "OnIdleEnter", "OnIdleUpdate" and "OnIdleExit" are called by name on the components of the
// same object (engine named-handler table); a missing handler is skipped.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace VellUtils {

class BhvFSM : public engine::Component {
public:
    // Adds name unless listed (warned); the first name added becomes current without its enter handler.
    void AddState(const std::string& name);
    void AddStates(const std::vector<std::string>& names);
    std::optional<std::string> GetState(std::string_view stateName) const;
    bool CompareState(std::string_view name) const { return !currentState.empty() && currentState == name; }
    // A name not listed is warned about and the current state stays.
    void ChangeState(const std::string& name);
    void ResetState();
    void RemoveAllState();

    void Update() override;
    JJ_COPYABLE(BhvFSM)

    // "On" + name with its first letter in upper case + what ("Enter", "Update", "Exit").
    static std::string HandlerName(std::string_view state, std::string_view what);

    std::vector<std::string> stateList;
    bool debug = false;
    std::string currentState;
    std::string preState;
    float duration = 0;
    bool paused = false;

private:
    void Call(const std::string& handler);
    void SetCurrent(const std::string& name);
    std::string updateHandler_;  // cached: the update handler runs every frame
};

}  // namespace VellUtils
