#pragma once
// Pausing the game during play: Escape or P (through GameKeyboard) and the window losing focus.
// A pause stops the whole game where it is (physics, routines, tweens, particles, sound effects
// and the music) and shows the pause overlay, which then takes every tap; resuming carries on
// exactly from there. A pause is refused while a window already covers the board (a popup, the
// touch blocker, the celebration after the last task), so it can never change a level's outcome.
// Sits on the HUD's object.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class UIPausePopUp;

class GamePause : public engine::Component {
public:
    static inline engine::Ref<GamePause> Instance;

    // Off for a scripted player, which nobody would come back to resume.
    bool pauseOnFocusLoss = true;

    bool paused() const { return paused_; }
    // Why a pause would be refused now; empty when the board is free.
    std::string BlockedBy() const;
    // True when the game is paused afterwards.
    bool Pause();
    void Resume();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool paused_ = false;
    engine::Ref<UIPausePopUp> overlay_;
    int focusListener_ = 0;
};
