#pragma once
// A scripted player: every `interval` seconds it taps a fruit of the largest group on the board,
// as a player's completed tap on that fruit would arrive. Used by the demo run of the executable
// (--autoplay) and by the level benchmark.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace content {

class AutoTapper : public engine::Component {
public:
    std::string TypeName() const override { return "AutoTapper"; }

    float startDelay = 2.5f;
    float interval = 0.5f;
    int taps = 0;

    void Update() override;
    // The first fruit of the largest live group (ties: the first found); nullptr on an empty board.
    static engine::GameObject* LargestGroupFruit(int* size = nullptr);

private:
    double next_ = -1;
};

}  // namespace content
