#pragma once
// A prop: a bomb on the board, or one of the HUD's four prop buttons, which go through the same
// tap dispatch of the level controller.
#include <cstdint>
#include <functional>

#include "data/E_PropType.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class PropItem : public engine::Component {
public:
    JJ_COPYABLE(PropItem)

    E_PropType propType = E_PropType::Bomb_line;
    // Seconds between the trigger and the effect's callback.
    float delayHandleTime = 0;
    // The prop's own reach, added to the bound of every area query.
    float radius = 0;
    // Triggered or being merged (a HUD button: its effect runs).
    bool mIsDie = false;
    // Which life of a pooled board bomb this is: the registry counts it up at every creation, so
    // a sequence that waits on a bomb can tell that it went back to its pool (and maybe out
    // again as another bomb) meanwhile.
    std::uint32_t mSpawnCount = 0;

    bool isDie() const { return mIsDie; }
    void SetIsDie(bool value) { mIsDie = value; }

    void Init() { mIsDie = false; }
    // Starts the kind's particle now and runs callBack after delayHandleTime (at once when 0).
    void Trigger(std::function<void()> callBack);
    engine::Routine DelayTrigger(std::function<void()> callBack);
    // The kind's trigger particle under the fruit container.
    void PlayPS();
    // The trigger particle's pool kind; nullptr for the kinds that have none.
    static const char* ParticleOf(E_PropType propType);
};
