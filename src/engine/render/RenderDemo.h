#pragma once
// A test scene for looking at the render layer and timing it: a camera, a background, a jar,
// a pile of fruits, juice cups filled by their animators, particle bursts and a moving trail.
// Fruits use the "atlas/Fruits" sprites ("fruit_<code>") when that atlas exists and drawn
// placeholders otherwise. Built into the scene being built (or the active scene).
#include <cstdint>

namespace engine {

struct RenderDemoOptions {
    int fruits = 55;
    int cups = 3;
    int particles = 300;  // alive at once, split over three bursts
    std::uint32_t seed = 7;
    bool movingTrail = true;
};

void BuildRenderDemo(const RenderDemoOptions& options = {});

}  // namespace engine
