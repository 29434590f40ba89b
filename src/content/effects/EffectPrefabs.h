#pragma once
// The effect templates of the game, registered as prefabs under "sfx/<pool name>": the fruit
// burst (tinted by EffectCtrl: its "Ring" and "Glow" take the fruit's colour, the rest blend into
// it), the juice drop, the bomb, prop and trail particles, the score-bar star burst and, once the
// UI toolkit is there, the message tip. Scene pools and EffectManager copy them.
//
// Particles draw with the Board atlas's white particle sprites when the atlas is built, and with
// the particle system's soft dot otherwise; the tip uses the UI atlas's HUD panel when built.
#include <array>
#include <string>

#include "engine/core/Component.h"

namespace content {

// Sorting orders: effects over the fruits and props, glows over the bursts.
constexpr int kFxUnderOrder = 150;
constexpr int kFxOrder = 200;
constexpr int kFxGlowOrder = 210;

// Every pool name whose template is registered here.
constexpr std::array<const char*, 10> kParticlePrefabs = {
    "FruitItemBomb",      "FruitJuicePS",        "Particle_SynthesisBomb", "Particle_BombLine",
    "Particle_BombList",  "Particle_BombCross",  "Particle_BombCircle",    "Particle_Position",
    "Particle_Trail",     "Particle_StarCircle"};

// The floating tip (a MsgTip on a HUD panel with a text), a UI object for the HUD's canvas.
constexpr const char* kTipPrefab = "UIMsgTip";

// Registers the templates; safe to call again (the builders are replaced).
void RegisterEffectPrefabs();

// On a pooled trail: forgets the ribbon it drew before, so a reused trail does not streak from
// where it last was.
class TrailResetOnShow : public engine::Component {
public:
    JJ_COPYABLE(TrailResetOnShow)
    void OnEnable() override;
};

}  // namespace content
