// The effect templates under "sfx": every pool the game takes effects from has one, each plays out
// within its particle time, and together they draw a visible picture (a screenshot is written;
// set JJ_SHOT_DIR to keep it).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <vector>

#include "content/effects/EffectPrefabs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "game/props/BhvParticle.h"
#include "game/props/EffectCtrl.h"
#include "game/props/MsgTip.h"
#include "services/pool/BhvEasyPool.h"
#include "services/pool/EasyPoolMgr.h"
#include "game/props/ParticleTime.h"
#include "services/pool/E_EasyPollType.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Runs the registered effect templates through their lives and measures what they leave on screen.
// The first test looks at the templates themselves; the later ones make objects from an "sfx/"
// name, step the engine with Frames or RunFor, then count live particles with ParticlesUnder or
// look at the components. SetUp registers the templates after the base fixture's own set-up, so
// the names resolve in every test. Pools are built for the screenshot test alone, whose picture is
// read back pixel by pixel.
class EffectPrefabsTest : public jjtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        content::RegisterEffectPrefabs();
    }
    // The game scene's pools of the templates, as the scene builds them: each template the
    // first child of its pool object.
    static void MakeScenePools() {
        GameObject* mgr = GameObject::Create("EasyPoolMgr");
        // The manager stays off while its children are put together, so that template, cache size
        // and pool component are all in place when SetActive(true) switches the finished hierarchy
        // on at the end.
        mgr->SetActive(false);
        std::vector<std::string> names(content::kParticlePrefabs.begin(), content::kParticlePrefabs.end());
        names.emplace_back(content::kTipPrefab);
        for (const std::string& name : names) {
            GameObject* holder = GameObject::Create(name, mgr->transform());
            Instantiate("sfx/" + name, holder->transform());
            holder->AddComponent<BhvEasyPool>()->initCacheSize = 2;
        }
        mgr->AddComponent<EasyPoolMgr>();
        mgr->SetActive(true);
    }
    static int ParticlesUnder(GameObject* go) {
        int n = 0;
        for (auto* ps : go->GetComponentsInChildren<ParticleSystem>()) n += ps->particleCount();
        return n;
    }
};

TEST_F(EffectPrefabsTest, EveryParticlePoolOfTheGameHasATemplate) {
    // The list also names pools that are no effects, such as the fruit itself and the bomb items.
    // The prefix test picks out the particle pools, and the two effects named outside that pattern
    // are added by hand.
    for (const char* name : E_EasyPollType::All) {
        const std::string n = name;
        if (n.rfind("Particle_", 0) == 0 || n == E_EasyPollType::FruitItemBomb || n == E_EasyPollType::FruitJuice1) {
            EXPECT_TRUE(Prefabs::Has("sfx/" + n)) << n;
        }
    }
    for (const char* name : content::kParticlePrefabs) {
        GameObject* asset = Prefabs::Load(std::string("sfx/") + name);
        ASSERT_NE(asset, nullptr) << name;
        EXPECT_EQ(asset->name(), name);
        EXPECT_FALSE(asset->GetComponentsInChildren<ParticleSystem>(true).empty()) << name;
    }
}

// Played by BhvParticle: the effect has a particle time and every particle is gone by its end,
// so returning it to its pool cuts nothing short.
TEST_F(EffectPrefabsTest, OneShotEffectsEndWithinTheirParticleTime) {
    const char* oneShots[] = {"Particle_SynthesisBomb", "Particle_BombLine", "Particle_BombList",
                              "Particle_BombCross", "Particle_BombCircle", "Particle_Position"};
    for (const char* name : oneShots) {
        SCOPED_TRACE(name);
        GameObject* go = Instantiate(std::string("sfx/") + name);
        ASSERT_NE(go, nullptr);
        auto* bhv = go->GetComponent<BhvParticle>();
        ASSERT_NE(bhv, nullptr);
        EXPECT_EQ(bhv->particleType, E_ParticleType::Pool);
        EXPECT_GT(bhv->mParticleMaxTime, 0.2f);
        EXPECT_LT(bhv->mParticleMaxTime, 1.5f);
        EXPECT_EQ(ParticlesUnder(go), 0);  // nothing before Play
        // The template is set to return to a pool, but this test builds none. With Visible the end
        // of the effect can be seen from outside, as the object turning inactive below.
        bhv->particleType = E_ParticleType::Visible;
        bhv->Play("");
        RunFor(0.1);
        EXPECT_GT(ParticlesUnder(go), 10);
        // Every system's own emission ends early enough for its particles to die in time.
        for (auto* ps : go->GetComponentsInChildren<ParticleSystem>()) {
            // Duration plus particle time is the latest moment a particle can still live. With a
            // mParticleMaxTime of 0.8 the limit is 1.1 s, and the object has run 0.1 + 1.1 = 1.2 s
            // when its end is checked.
            EXPECT_LE(ps->main.duration + ParticleTimeOf(ps->gameObject()), bhv->mParticleMaxTime + 0.3f)
                << ps->gameObject()->name();
            // A looping system would start over after its duration and still hold particles when
            // the effect ends.
            EXPECT_FALSE(ps->main.loop) << ps->gameObject()->name();
        }
        RunFor(bhv->mParticleMaxTime + 0.3);
        EXPECT_FALSE(go->activeSelf());
        DestroyImmediate(go);
    }
}

TEST_F(EffectPrefabsTest, FruitBurstFitsItsRecycleTimeAndHasItsTintedParts) {
    GameObject* go = Instantiate("sfx/FruitItemBomb");
    ASSERT_NE(go, nullptr);
    EXPECT_NE(go->GetComponent<ParticleSystem>(), nullptr);  // EffectCtrl starts the root's system
    EXPECT_NE(go->transform()->Find("Ring"), nullptr);
    EXPECT_NE(go->transform()->Find("Glow"), nullptr);
    // Recycled 0.45 s after it starts.
    EXPECT_LE(ParticleTimeOf(go), 0.45f);
    // There is no Play call: the burst emits by itself once instantiated. The two runs add up to
    // 0.46 s, just past the 0.45 s recycle time, so a count of zero then means that recycling cuts
    // off no visible particle.
    RunFor(0.1);
    EXPECT_GT(ParticlesUnder(go), 10);
    RunFor(0.36);
    EXPECT_EQ(ParticlesUnder(go), 0);
}

TEST_F(EffectPrefabsTest, FlyingPiecesKeepEmittingAndATakenTrailStartsClean) {
    GameObject* juice = Instantiate("sfx/FruitJuicePS");
    GameObject* trail = Instantiate("sfx/Particle_Trail");
    // Both objects are kept moving for three seconds, because the ribbon is laid along the path
    // its object takes. The trail's x runs from 0 to about 9.
    for (float t = 0; t < 3.f; t += 1.f / 60) {
        trail->transform()->SetPosition({t * 3, 0, 0});
        juice->transform()->SetPosition({0, t * 2, 0});
        Frames(1);
    }
    EXPECT_GT(ParticlesUnder(juice), 5);
    EXPECT_GT(ParticlesUnder(trail), 5);
    auto* ribbon = trail->GetComponent<TrailRenderer>();
    EXPECT_GT(ribbon->positionCount(), 2);
    // Off, moved and on again is what a pooled trail goes through between two uses. The first
    // flight had no negative x and the new place is at -4, so a point left over from before would
    // fail the check.
    trail->SetActive(false);
    trail->transform()->SetPosition({-4, 4, 0});
    trail->SetActive(true);
    Frames(1);
    for (int i = 0; i < ribbon->positionCount(); ++i) EXPECT_LT(ribbon->GetPosition(i).x, 0.f);
}

TEST_F(EffectPrefabsTest, TipTemplateShowsItsTextWithoutTakingTaps) {
    Canvas* canvas = UIFactory::CreateCanvas("cvs");
    GameObject* go = Instantiate(std::string("sfx/") + content::kTipPrefab, canvas->transform());
    ASSERT_NE(go, nullptr);
    auto* tip = go->GetComponent<MsgTip>();
    ASSERT_NE(tip, nullptr);
    ASSERT_TRUE(tip->txtInfo);
    EXPECT_TRUE(tip->txtInfo->transform()->IsChildOf(go->transform()));
    EXPECT_FALSE(go->GetComponent<CanvasGroup>()->blocksRaycasts);
    tip->Msg("道具次数已用完，明日刷新");
    EXPECT_EQ(tip->txtInfo->text(), "道具次数已用完，明日刷新");
    // The line fits the panel.
    EXPECT_EQ(tip->txtInfo->layout().lines.size(), 1u);
    EXPECT_LT(tip->txtInfo->layout().width, 680.f);
    RunFor(2.0);
    EXPECT_FALSE(go->activeSelf());
}

// Several effects mid-flight on a dark board, drawn by the offscreen renderer.
TEST_F(EffectPrefabsTest, ScreenshotOfEffectsMidFlight) {
    ASSERT_TRUE(RenderSystem::Get().UseOffscreen(1080, 1920));
    auto* camGo = GameObject::Create("Main Camera");
    camGo->tag = "MainCamera";
    camGo->transform()->SetPosition({0, 0, -10});
    auto* cam = camGo->AddComponent<Camera>();
    // Half the view's height in world units: 19.2 units over 1920 pixels makes 100 pixels per
    // unit, and the width shows x from -5.4 to 5.4.
    cam->orthographicSize = 9.6f;
    cam->backgroundColor = Color::FromBytes(40, 30, 60);

    struct Placed {
        const char* name;
        Vector3 at;
        float after;  // seconds it has run when the picture is taken
    };
    const Placed shots[] = {
        {"Particle_BombCross", {0, 5.5f, 0}, 0.12f},   {"Particle_BombCircle", {-2.5f, -4.5f, 0}, 0.15f},
        {"Particle_SynthesisBomb", {3, -1, 0}, 0.15f}, {"Particle_Position", {0, -8.5f, 0}, 0.6f},
        {"Particle_StarCircle", {3.5f, 8.3f, 0}, 0.2f},
    };
    // Must be at least the largest `after` above, since each effect starts at longest - after.
    // Particle_BombCross, with 0.12, starts at 0.48 s, and Particle_Position, with 0.6, starts at
    // once.
    const float longest = 0.6f;
    std::vector<std::pair<GameObject*, float>> started;
    for (const Placed& p : shots) {
        GameObject* go = Instantiate(std::string("sfx/") + p.name);
        ASSERT_NE(go, nullptr);
        go->transform()->SetPosition(p.at);
        go->SetActive(false);
        started.emplace_back(go, longest - p.after);
    }
    // Two fruit bursts through EffectCtrl, in a red and a green fruit's colours, and a tip rising.
    MakeScenePools();
    GameObject* container = GameObject::Create("fruitContainer");
    Canvas* canvas = UIFactory::CreateCanvas("cvs");
    RectTransform* top = UIFactory::CreateRect("effectTopRoot", canvas->transform(), {0, 0}, {1080, 1920});
    GameObject* tipGo = EasyPoolMgr::I->GetTarget(content::kTipPrefab);
    ASSERT_NE(tipGo, nullptr);
    tipGo->transform()->SetParent(top, false);
    bool burstsPlayed = false, tipShown = false;
    GameObject* trail = Instantiate("sfx/Particle_Trail");
    GameObject* juice = Instantiate("sfx/FruitJuicePS");
    for (auto* ps : juice->GetComponentsInChildren<ParticleSystem>()) ps->main.startColor = Color::FromBytes(232, 65, 60);
    float t = 0;
    for (; t < longest; t += 1.f / 60) {
        for (auto& [go, at] : started) {
            // Being inactive doubles as "not started yet". An effect therefore has to outlast its
            // `after`, or it would switch itself off and be played a second time before the
            // picture.
            if (!go->activeSelf() && t >= at) {
                go->SetActive(true);
                if (auto* bhv = go->GetComponent<BhvParticle>()) bhv->Play("");
            }
        }
        // Started 0.12 s before the picture, so the 0.45 s recycle time has not run out when it is
        // taken.
        if (!burstsPlayed && t >= longest - 0.12f) {
            burstsPlayed = true;
            EffectCtrl::I().PlayWithColorAndAutoRecycle(container->transform(), "FruitItemBomb", {-3.5f, -1, 0},
                                                               0.45f, Color(1, 0, 0, 1));
            EffectCtrl::I().PlayWithColorAndAutoRecycle(container->transform(), "FruitItemBomb", {1, 2, 0},
                                                               0.45f, Color(0, 1, 0, 1));
        }
        if (!tipShown && t >= longest - 0.55f) {
            tipShown = true;
            tipGo->GetComponent<MsgTip>()->Msg("道具次数已用完，明日刷新");
        }
        trail->transform()->SetPosition({-4.f + t * 8, 3.f + std::sin(t * 5) * 0.8f, 0});
        juice->transform()->SetPosition({4.f - t * 3, -5.f + t * 6, 0});
        Frames(1);
    }
    const auto dir = std::getenv("JJ_SHOT_DIR") ? std::filesystem::path(std::getenv("JJ_SHOT_DIR"))
                                                : std::filesystem::temp_directory_path();
    const auto file = (dir / "effects_mid_flight.png").string();
    // This is just a request; the frame stepped next draws the picture and writes the file.
    RenderSystem::Get().RequestScreenshot(file);
    Frames(1);
    ASSERT_EQ(RenderSystem::Get().lastScreenshot(), file);
    auto tex = Texture::LoadFile(file);
    ASSERT_TRUE(tex);
    // Bright pixels where the effects are, the background elsewhere.
    SDL_Surface* s = tex->surface();
    // Average brightness, 0 to 255, of the pixel at a world point. Screen y grows upwards while
    // surface rows run downwards, hence the flip: world (0, 5.5) is screen (540, 1510) and so row
    // 409. Dividing the pitch by 4 gives the row length in 32-bit pixels, padding included, which
    // needs a surface of four bytes per pixel.
    auto lum = [&](float wx, float wy) {
        const Vector3 p = cam->WorldToScreenPoint({wx, wy, 0});
        const int x = static_cast<int>(p.x), y = 1920 - 1 - static_cast<int>(p.y);
        Uint8 r, g, b, a;
        SDL_GetRGBA(static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x], s->format, &r, &g, &b, &a);
        return (r + g + b) / 3;
    };
    // The two bright points are the centres of the cross and the circle bomb. The third lies away
    // from the effects; the plain background averages (40 + 30 + 60) / 3 = 43 there, well under
    // 80.
    EXPECT_GT(lum(0, 5.5f), 150);
    EXPECT_GT(lum(-2.5f, -4.5f), 150);
    EXPECT_LT(lum(4.8f, 0), 80);
    if (!std::getenv("JJ_SHOT_DIR")) std::filesystem::remove(file);
}

}  // namespace
