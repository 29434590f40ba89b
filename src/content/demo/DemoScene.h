#pragma once
// The demo scene (`juicejar --demo`), also used for looking at the render layer and timing it:
// a camera, a background, a jar, a pile of fruits, juice cups filled by their animators,
// particle bursts and a moving trail.
// Fruits use the "atlas/Fruits" sprites ("fruit_<code>") when that atlas exists and drawn
// placeholders otherwise. Built into the scene being built (or the active scene).
#include <cstdint>

namespace engine {
class Scene;
}

namespace content {

struct RenderDemoOptions {
    int fruits = 55;
    int cups = 3;
    int particles = 300;  // alive at once, split over three bursts
    std::uint32_t seed = 7;
    bool movingTrail = true;
};

void BuildRenderDemo(const RenderDemoOptions& options = {});

// The render demo and a spinning object whose component logs its lifecycle and a routine's
// beats, so a run shows the engine at work.
void BuildDemoScene(engine::Scene& scene);

}  // namespace content
