/*
 * Builds a playable level out of hand-made objects, so that tests can drive the game's own
 * controllers. SetUp registers the theme builders and creates the scene; StartLevel then loads a
 * theme and its cups, and PlaceFruit puts single fruits on the board. Two recorder components
 * write into the fixture's vectors through the global pointers gEffects and gSounds, and TimesOf
 * reads those vectors back by name. The pointers are set before the scene is built and cleared
 * after the base tear-down, so a recorder finds either a live vector or null.
 */
#pragma once
// A small game scene for the level tests, built on the real engine: a camera, the pool manager
// with fruit, burst and juice pools, the board component with three cups and a theme root, a HUD
// canvas with three counters, and a test theme registered under "Prefab/Theme/theme_<n>" (a
// walled box with cup layouts for 1, 2 and 3 tasks). Physics stands still unless a test turns it
// on, so fruits stay where a test puts them. Bursts shown and sounds played are recorded with
// their times.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "behaviours/BhvAtlasFrame.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefab.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "game/level/CupItem.h"
#include "game/level/FruitItem.h"
#include "game/level/FruitItemCtrl.h"
#include "game/level/Game.h"
#include "game/level/GameCtrl.h"
#include "game/level/GameData.h"
#include "game/level/NodeRecordCtrl.h"
#include "game/level/SpriteClick.h"
#include "game/level/Theme.h"
#include "game/level/ThemeCtrl.h"
#include "game/level/UICupItem.h"
#include "game/props/BarrierFragileItem.h"
#include "game/props/BarrierItemCtrl.h"
#include "game/props/BombItem.h"
#include "game/props/PropCtrl.h"
#include "services/GlobalEvent.h"
#include "services/GlobalEvents.h"
#include "services/MyRandom.h"
#include "services/pool/BhvEasyPool.h"
#include "services/pool/E_EasyPollType.h"
#include "services/pool/EasyPoolMgr.h"
#include "support/EngineFixture.h"
#include "ui/widgets/UIAtlasFrame.h"

namespace leveltest {

using namespace engine;

// Compares axis by axis, so eps limits the error on x, y and z separately and not the distance
// between the points.
inline void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// One recorded event: name is the object's name for a burst and the clip's name for a sound.
struct Timed {
    std::string name;
    double time;
};

// What the tests watch: each burst shown (its object switched on) and each sound started, with
// the game time of the frame.
inline std::vector<Timed>* gEffects = nullptr;
// Both pointers aim at vectors owned by the running fixture, so they must not outlive it.
inline std::vector<Timed>* gSounds = nullptr;

// Recording in OnEnable means a pooled object is noted again on every reuse, not just when it is
// first created. Its object name is the key tests pass to TimesOf.
struct EffectRecorder : Component {
    JJ_COPYABLE(EffectRecorder)
    void OnEnable() override {
        if (gEffects) gEffects->push_back({gameObject()->name(), Time::time()});
    }
};

// Keeps a cursor into the play history and copies only what was added since the last LateUpdate. A
// sound therefore reaches the list only once a frame has run. The history must not be cleared
// while this component lives: seen would stay past the end and new sounds would be skipped until
// the list grew beyond it.
struct SoundRecorder : Component {
    std::size_t seen = 0;
    void LateUpdate() override {
        const auto history = Audio::PlayHistory();
        for (; seen < history.size(); ++seen) {
            if (gSounds) gSounds->push_back({history[seen].clip, Time::time()});
        }
    }
};

// The test theme: a box of walls 8 wide with its floor at y = -6, the spawn marker at y = 2,
// one fragile barrier when `withBarrier`, cup layouts of 1, 2 and 3 slots at y = 5.
inline void BuildTestTheme(GameObject& root, int number, bool withBarrier) {
    auto* theme = root.AddComponent<Theme>();
    auto* container = GameObject::Create("fruitContainer", root.transform());
    container->transform()->SetLocalPosition({0, -3, 0});
    auto* mask = GameObject::Create("fruitMask", root.transform());
    mask->transform()->SetLocalPosition({0, 2, 0});
    auto* barriers = GameObject::Create("barrierContainer", root.transform());
    auto* border = GameObject::Create("borderRoot", root.transform());
    // Four points give three segments: left wall, floor, right wall. The top stays open.
    border->AddComponent<EdgeCollider2D>()->SetPoints({{-4, 1}, {-4, -6}, {4, -6}, {4, 1}});
    // The corner markers repeat the four edge points, so change both together.
    const std::pair<const char*, Vector3> corners[] = {
        {"pointLD", {-4, -6, 0}}, {"pointLU", {-4, 1, 0}}, {"pointRD", {4, -6, 0}}, {"pointRU", {4, 1, 0}}};
    for (const auto& [name, at] : corners) GameObject::Create(name, border->transform())->transform()->SetLocalPosition(at);
    auto* points = GameObject::Create("curPointRoot", root.transform());
    // The ice barrier stands inside the box, one unit above the floor and two from the right wall.
    // The hard one is added here without a sprite or a collider.
    if (withBarrier) {
        auto* ice = GameObject::Create("ice", barriers->transform());
        ice->transform()->SetLocalPosition({2, -5, 0});
        ice->AddComponent<SpriteRenderer>();
        ice->AddComponent<BoxCollider2D>();
        auto* item = ice->AddComponent<BarrierFragileItem>();
        item->maxRadius = 1;
        GameObject::Create("hard", barriers->transform())->AddComponent<BarrierHardItem>();
    }
    theme->fruitContainer = container;
    theme->fruitMask = mask;
    theme->barrierContainer = barriers;
    theme->borderRoot = border;
    theme->curPointRoot = points;
    const std::string base = "Test/theme_" + std::to_string(number) + "/cups_";
    for (int n = 1; n <= 3; ++n) {
        // The builder runs later than this loop, so it must capture n by value. The theme number
        // in the path keeps the layouts of two themes apart.
        Prefabs::Register(base + std::to_string(n), [n](GameObject& layout) {
            for (int i = 0; i < n; ++i) {
                auto* slot = GameObject::Create("slot" + std::to_string(i), layout.transform());
                // Slots start at x = -3 and step by 3, so three slots give -3, 0, 3 and two give
                // -3, 0; a shorter layout is not centred.
                slot->transform()->SetLocalPosition({-3.f + 3.f * static_cast<float>(i), 5, 0});
            }
        });
        // Loading comes after registering the same path. The layout with n slots lands at index n
        // - 1.
        theme->cupPointList.emplace_back(Prefabs::Load(base + std::to_string(n)));
    }
    // The numbers differ by theme so a test can tell which one was loaded: theme 1 gives 31 and
    // 21, theme 2 gives 32 and 22.
    theme->maxItemNum = 30 + number;
    theme->initFruitNum = 20 + number;
}

class LevelTest : public jjtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A fixed seed gives each test the same random sequence.
        VellUtils::MyRandom::SetSeed(20261223);
        Audio::Init(AudioMode::Silent);
        // Must come before BuildScene: the new SoundRecorder starts at entry 0 and would otherwise
        // report sounds left from an earlier test.
        Audio::ClearPlayHistory();
        gEffects = &effects;
        gSounds = &sounds;
        for (int n = 1; n <= 2; ++n) {
            // Only the builder is stored here. Theme 1 has no barriers, theme 2 has them.
            Prefabs::Register("Prefab/Theme/theme_" + std::to_string(n),
                              [n](GameObject& root) { BuildTestTheme(root, n, n == 2); });
        }
        BuildScene();
        Physics2D::SetAutoSimulation(false);
    }
    void TearDown() override {
        // The base tear-down goes first, while the pointers still aim at live vectors, so a
        // recorder that fires during it writes to valid memory.
        EngineTest::TearDown();
        gEffects = nullptr;
        gSounds = nullptr;
        Audio::Shutdown();
        Prefabs::ForgetLoaded();
    }

    static GameObject* MakeFruitTemplate(Transform* parent) {
        auto* fruit = GameObject::Create("fruitItem", parent);
        fruit->AddComponent<SpriteRenderer>();
        auto* frame = fruit->AddComponent<BhvAtlasFrame>();
        frame->atlasNameTemplate = "fruit_*";
        fruit->AddComponent<Rigidbody2D>();
        // With radius 0.55, two fruits touch when their centres are 1.1 apart. Rows laid out by
        // tests depend on this value.
        fruit->AddComponent<CircleCollider2D>()->SetRadius(0.55f);
        fruit->AddComponent<FruitItem>();
        fruit->AddComponent<SpriteClick>();
        return fruit;
    }

    static GameObject* MakeParticleTemplate(const std::string& name, Transform* parent) {
        auto* fx = GameObject::Create(name, parent);
        // The recorder sits on the template so that the pool's copies carry it too.
        fx->AddComponent<EffectRecorder>();
        auto* ps = fx->AddComponent<ParticleSystem>();
        // A single short run that does not start by itself; whoever shows the burst has to play
        // it.
        ps->main.loop = false;
        ps->main.startLifetime = 0.3f;
        ps->main.playOnAwake = false;
        return fx;
    }

    void BuildScene() {
        GameObject::Create("sounds")->AddComponent<SoundRecorder>();
        auto* camGo = GameObject::Create("Main Camera");
        camGo->tag = "MainCamera";
        camGo->transform()->SetPosition({0, 0, -10});
        camera = camGo->AddComponent<Camera>();
        camera->orthographicSize = 9.6f;

        auto* pools = GameObject::Create("EasyPoolMgr");
        // The root stays inactive until every pool has its template and the manager is attached,
        // so nothing starts up on a half-built tree.
        pools->SetActive(false);
        const char* names[] = {E_EasyPollType::FruitItem, E_EasyPollType::FruitItemBomb, E_EasyPollType::FruitJuice1};
        for (const char* name : names) {
            auto* poolGo = GameObject::Create(name, pools->transform());
            // The template is added as a child before the pool component, and its kind decides
            // which builder is used.
            if (std::string(name) == E_EasyPollType::FruitItem) MakeFruitTemplate(poolGo->transform());
            else MakeParticleTemplate(name, poolGo->transform());
            poolGo->AddComponent<BhvEasyPool>();
        }
        pools->AddComponent<EasyPoolMgr>();
        pools->SetActive(true);

        auto* board = GameObject::Create("Game");
        board->SetActive(false);
        auto* cups = GameObject::Create("cupRoot", board->transform());
        auto* themes = GameObject::Create("themeRoot", board->transform());
        for (int i = 0; i < GameCtrl::MAX_CUP_NUM; ++i) MakeCup(cups->transform(), i);
        // The cups already exist and both roots are assigned while the board is inactive, so Game
        // has its references when it is switched on.
        auto* game = board->AddComponent<Game>();
        game->cupRoot = cups;
        game->themeRoot = themes;
        board->SetActive(true);

        canvas = UIFactory::CreateCanvas("HUD", camera);
        auto* cupCounters = UIFactory::CreateRect("uiCupRoot", canvas->transform());
        for (int i = 0; i < GameCtrl::MAX_CUP_NUM; ++i) MakeCounter(cupCounters->transform(), i);
        // The HUD references are filled in by hand here, and Counter depends on uiCupRoot being
        // set.
        NodeRecordCtrl& nodes = NodeRecordCtrl::I();
        nodes.canvasGame = canvas;
        nodes.mainCam = camera;
        nodes.uiCupRoot = cupCounters->gameObject();
    }

    static void MakeCup(Transform* parent, int i) {
        auto* cup = GameObject::Create("cup" + std::to_string(i), parent);
        auto* water = GameObject::Create("Water", cup->transform());
        water->AddComponent<SpriteRenderer>();
        auto* surface = GameObject::Create("Surface", cup->transform());
        surface->AddComponent<SpriteRenderer>();
        auto clip = AnimationClip::Make("fill");
        // Curves find their targets by child name, so "Water" and "Surface" must match the objects
        // created above. Both run from 0 to 1 over the clip: halfway through, the water's y scale
        // and the surface's y position are both 0.5.
        clip->SetCurve("Water", "Transform", "localScale.y", AnimationCurve::Linear(0, 0, 1, 1));
        clip->SetCurve("Surface", "Transform", "localPosition.y", AnimationCurve::Linear(0, 0, 1, 1));
        cup->AddComponent<Animator>(AnimatorController::FromClips({clip}));
        auto* item = cup->AddComponent<CupItem>();
        item->trsWater = water->transform();
        item->trsSurface = surface->transform();
    }

    // Counters are created in index order, which is what lets Counter(i) fetch one by child
    // position.
    static void MakeCounter(Transform* parent, int i) {
        auto* counter = UIFactory::CreateRect("counter" + std::to_string(i), parent);
        auto* picture = UIFactory::CreateImage("fruit", counter, {0, 80}, {96, 96});
        auto* frame = picture->gameObject()->AddComponent<UIAtlasFrame>();
        frame->atlasNameTemplate = "fruit_*";
        frame->lockedSize = true;
        auto* text = UIFactory::CreateText("txtNum", counter, "", {0, -60}, {200, 60});
        auto* item = counter->gameObject()->AddComponent<UICupItem>();
        item->txtNum = text;
        item->uIAtlasFrame = frame;
    }

    // A live fruit of kind typeId at a world point, counted on the board.
    GameObject* PlaceFruit(int typeId, Vector2 at) {
        FruitItemCtrl& field = FruitItemCtrl::I();
        // The kind is split by hundreds: 101 becomes 1 and 1, 201 becomes 2 and 1.
        GameObject* fruit = field.GetTargetByInfo(S_FruitInfo(typeId / 100, typeId % 100, 1));
        EXPECT_NE(fruit, nullptr);
        if (!fruit) return nullptr;
        // Parent first, world position second: the theme's container has its own offset, and the
        // fruit must still end up at the point asked for.
        if (GameObject* container = NodeRecordCtrl::I().fruitContainer.Get()) fruit->transform()->SetParent(container->transform());
        fruit->transform()->SetPosition({at.x, at.y, 0});
        // The fruit is placed directly, so the counters are brought up to date here. With a
        // maximum of 10 and three fruits placed, fruitNumNeed is 7.
        ++field.fruitNum;
        field.fruitNumNeed = field.fruitNumMax - field.fruitNum;
        return fruit;
    }

    // A level ready to play on the test theme: tasks, an empty mix, theme and cups, no fruit.
    void StartLevel(const std::string& tasks, int theme = 1, const std::string& mix = "101_1") {
        GameCtrl& game = GameCtrl::I();
        // The order matters: old state goes first, then tasks and fruit mix, and the cups come
        // last because their layout depends on the theme and on the number of tasks.
        game.Reset();
        // Switched off again here, so a test that turned physics on can start another level with
        // fruits at rest.
        Physics2D::SetAutoSimulation(false);
        game.GenerateTaskInfo(tasks);
        FruitItemCtrl::I().GenerateFruitData(mix);
        game.InitPropData();
        ThemeCtrl::I().LoadTheme(theme);
        game.InitAllCups();
    }

    Component* Host() { return Object<Game>(); }
    template <class T>
    T* Object() {
        // Searches root by root, inactive objects included, and returns the first match or null.
        for (GameObject* g : E().activeScene().roots()) {
            if (T* t = g->GetComponentInChildren<T>(true)) return t;
        }
        return nullptr;
    }
    // The index is not checked; it must be from 0 to MAX_CUP_NUM - 1.
    GameObject* Cup(int i) { return NodeRecordCtrl::I().cupRoot->transform()->GetChild(i)->gameObject(); }
    UICupItem* Counter(int i) {
        return NodeRecordCtrl::I().uiCupRoot->transform()->GetChild(i)->gameObject()->GetComponent<UICupItem>();
    }
    // Matches the whole name and keeps the recorded order; a name that was never recorded gives an
    // empty list.
    std::vector<double> TimesOf(const std::vector<Timed>& list, const std::string& name) const {
        std::vector<double> out;
        for (const auto& t : list) {
            if (t.name == name) out.push_back(t.time);
        }
        return out;
    }

    // Set by BuildScene and owned by the scene, so these pointers are of no use after the
    // tear-down.
    Camera* camera = nullptr;
    Canvas* canvas = nullptr;
    std::vector<Timed> sounds;
    std::vector<Timed> effects;
};

}  // namespace leveltest
