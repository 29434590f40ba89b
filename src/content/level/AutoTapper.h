#pragma once
// A scripted player: every `interval` seconds it taps a fruit of the largest group on the board,
// as a player's completed tap on that fruit would arrive, and once a level is passed it presses
// the popup's "btnNext" after looking at it for `popupWait` seconds. Used by the demo run of the
// executable (--autoplay) and by the level benchmark.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace content {

class AutoTapper : public engine::Component {
public:
    std::string TypeName() const override { return "AutoTapper"; }

    float startDelay = 2.5f;
    float interval = 0.5f;
    float popupWait = 2.f;
    int taps = 0;
    int nextPresses = 0;

    void Update() override;
    // The first fruit of the largest live group (ties: the first found); nullptr on an empty board.
    static engine::GameObject* LargestGroupFruit(int* size = nullptr);

private:
    // With the level passed popup open: presses its "btnNext" once it has shown long enough;
    // true while the popup is open (no fruit taps then).
    bool PressNextLevel(double now);
    double next_ = -1;
    double popupSince_ = -1;
};

}  // namespace content
