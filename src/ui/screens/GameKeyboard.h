#pragma once
// The keyboard on the desktop. Every key that acts does so through the pointer's own path: it
// makes a tap (press and release) at the screen point of what it acts on, so the touch blocker,
// the UI's "pointer over UI" test and the buttons' listeners decide exactly as for a tap, and a
// key can do nothing a tap could not.
//  - Escape: the topmost popup's close button (the settings, the health tip) or, with none open,
//    the pause overlay; with the overlay open, resume.  P: pause or resume.
//  - Enter / Space: the topmost popup's main button ("btnNext", close, resume); during play, a
//    tap on the highlighted fruit.
//  - Arrow keys: during play, a visible ring moves to the nearest fruit in that direction.
//  - 1-4: the prop buttons from left to right (position, circle bomb, rainbow, knife).
// Keys are read from the game window's events; without a window there is no keyboard.
#include <SDL.h>

#include <array>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

class GameKeyboard : public engine::Component {
public:
    // The four prop buttons, in key order.
    std::array<engine::Ref<engine::GameObject>, 4> propButtons;

    // The fruit the ring is on (empty when none).
    engine::GameObject* highlighted() const { return target_.Get(); }
    engine::GameObject* highlightRing() const { return ring_.Get(); }

    // One key, as the window's events deliver it (tests and tools may call it too).
    void OnKey(SDL_Keycode key, Uint16 mod);
    // Moves the ring to the nearest live fruit in direction dir (or onto the board when none is
    // highlighted); false when no fruit lies that way.
    bool MoveHighlight(engine::Vector2 dir);
    // The topmost open popup under the window manager (the HUD and the pause overlay aside), or
    // nullptr during play.
    engine::GameObject* TopPopup() const;

    // A tap at a screen point in drawable pixels, made of injected pointer events.
    static void TapAtScreen(engine::Vector2 screenPixels);
    // A tap on a UI element's centre, or on a world object's drawn position; false if not shown.
    static bool TapUI(engine::GameObject* element);
    static bool TapWorld(engine::GameObject* object);
    // The first object named name under root (itself included) that is shown; inactive branches
    // are skipped.
    static engine::GameObject* FindShown(engine::GameObject* root, const std::string& name);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    bool IsLiveFruit(const engine::GameObject* go) const;
    void PlaceRing();
    engine::Ref<engine::GameObject> target_;
    engine::Ref<engine::GameObject> ring_;  // a root of the scene, gone with it
    std::optional<engine::Vector3> lastAt_;
    int windowListener_ = 0;
};
