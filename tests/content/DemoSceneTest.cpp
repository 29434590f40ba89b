// The demo scene of `juicejar --demo` and the render benchmark.
#include <gtest/gtest.h>

#include "content/demo/DemoScene.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"

namespace {

// The test scene used by the screenshot and the benchmark holds what they claim.
TEST(RenderDemo, HoldsFruitsCupsAndParticles) {
    engine::Engine::Reset();
    content::BuildRenderDemo({55, 3, 300, 7, true});
    auto& rec = engine::RenderSystem::Get().UseRecorder(1080, 1920, false);
    engine::Engine::Get().Tick(1.0 / 60.0);
    const auto& f = engine::RenderSystem::Get().lastFrame();
    // background + jar + 55 fruits + 3 x (water, surface, glass) + 300 particles
    EXPECT_EQ(f.quads, 1 + 1 + 55 + 9 + 300);
    EXPECT_GT(rec.triangles(), 0);
    EXPECT_LE(f.batches, 20);  // one texture per look, not one call per sprite
    engine::Engine::Reset();
}

}  // namespace
