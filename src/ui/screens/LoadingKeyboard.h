#pragma once
// The keyboard on the loading screen, so a player without a mouse gets into the game: Enter (or
// Space) presses the screen's main button, the consent's "agree" while it is open, then "sign in".
// Like the game's keyboard it acts through an injected tap on the button, so the popup's own
// blocker and the button's listeners decide as for a tap. Escape does nothing here: the consent's
// other button quits the game, which a stray key must not do.
#include <SDL.h>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class UILoading;

class LoadingKeyboard : public engine::Component {
public:
    // The button Enter would press now, or nullptr (nothing to press, or the login is running).
    engine::GameObject* MainButton() const;
    // One key, as the window's events deliver it.
    void OnKey(SDL_Keycode key, Uint16 mod);

    void OnEnable() override;
    void OnDisable() override;

private:
    int windowListener_ = 0;
};
