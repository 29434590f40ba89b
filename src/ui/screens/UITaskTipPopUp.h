#pragma once
// The level start popup: shows the level's tasks, then flies each task's icon onto its cup
// counter (the counter stays hidden until its icon lands) and closes itself.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"

class UITaskTipPopUp : public engine::Component {
public:
    JJ_COPYABLE(UITaskTipPopUp)

    // One slot per cup; slot k shows task k.
    engine::Ref<engine::GameObject> trsTaskRoot;
    // The line over the tasks: how to play on the first levels, the goal after them.
    engine::Ref<engine::Text> txtHint;
    static constexpr int kHowToLevels = 3;

    void Open();
    void Init();
    void Close();

private:
    engine::Routine IconFlight();
    engine::RoutineId flight_ = 0;
};
