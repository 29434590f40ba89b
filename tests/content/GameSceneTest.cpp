// The game scene "UIGame" as the executable loads it: its objects and pools, the four themes
// (each jar holds its fruits below its rim), and whole levels played by the scripted player.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <unistd.h>

#include "behaviours/BhvAtlasFrame.h"
#include "content/autoplay/AutoPlayer.h"
#include "content/level/BoardPrefabs.h"
#include "content/level/GameScene.h"
#include "content/level/ThemePrefabs.h"
#include "data/ConfigManager.h"
#include "data/DataManager.h"
#include "data/TimeRecord.h"
#include "engine/audio/Audio.h"
#include "engine/core/Prefab.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Animator.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "game/level/App.h"
#include "game/level/CameraAutoFit.h"
#include "game/level/CupItem.h"
#include "game/level/FruitItem.h"
#include "game/level/SpriteClick.h"
#include "game/level/Theme.h"
#include "game/level/ThemeCtrl.h"
#include "game/level/UICupItem.h"
#include "game/props/BarrierFragileItem.h"
#include "game/props/BombItem.h"
#include "game/props/TipManager.h"
#include "services/GlobalEvent.h"
#include "services/GlobalEvents.h"
#include "services/MyRandom.h"
#include "services/pool/BhvEasyPool.h"
#include "services/pool/E_EasyPollType.h"
#include "services/pool/EasyPoolMgr.h"
#include "support/EngineFixture.h"
#include "support/InputFixture.h"
#include "engine/ui/Button.h"
#include "ui/screens/UIGame.h"
#include "ui/screens/UIPassLvPopUp.h"

namespace {

using namespace engine;
using VellEvents::GlobalEvent;
using VellEvents::GlobalEvents;

// Loads the real game scene afresh for each test and checks it through the game's own singletons.
// SetUp opens an empty preferences folder, fixes the random seed, registers the content and loads
// the scene; the first level then starts by itself as frames are stepped. Some tests let that
// level run, by a single tap or with an AutoPlayer, while others take over and call GameCtrl,
// FruitItemCtrl and ThemeCtrl directly to set up tasks, fruits and themes. State in those
// singletons is shared, so the order of such calls matters.
class GameSceneTest : public jjtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The process id keeps test processes that run side by side out of each other's folder,
        // and clearing it first drops saves left by an earlier run that had the same id.
        dir = std::filesystem::temp_directory_path() / ("jj-scene-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        ASSERT_TRUE(Prefs::Open(dir));
        Audio::Init(AudioMode::Silent);
        // Seeded before the scene loads, so that the random choices made from its first frame on
        // repeat from run to run.
        VellUtils::MyRandom::SetSeed(7);
        content::RegisterGameContent();
        SceneManager::LoadScene(content::kGameScene);
    }
    void TearDown() override {
        // The engine goes first, while audio and preferences are still open for objects that use
        // them as they are destroyed. The folder is removed after Prefs has closed it, and
        // forgetting the loaded templates makes the next test build its own.
        EngineTest::TearDown();
        Audio::Shutdown();
        Prefs::Close();
        std::filesystem::remove_all(dir);
        Prefabs::ForgetLoaded();
    }
    std::filesystem::path dir;
};

GameObject* Root(const char* name) { return SceneManager::GetActiveScene().FindRoot(name); }

TEST_F(GameSceneTest, SceneHoldsCameraBoardPoolsAndHud) {
    Frames(1);
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 9.6f);
    EXPECT_NE(cam->gameObject()->GetComponent<CameraAutoFit>(), nullptr);

    ASSERT_TRUE(EasyPoolMgr::I);
    for (const char* name : E_EasyPollType::All) {
        BhvEasyPool* pool = EasyPoolMgr::I->FindPool(name);
        ASSERT_NE(pool, nullptr) << name;
        EXPECT_TRUE(pool->cloneObject) << name;
    }
    GameObject* fruit = EasyPoolMgr::I->FindPool(E_EasyPollType::FruitItem)->cloneObject.Get();
    EXPECT_NE(fruit->name().find("fruitItem"), std::string::npos);
    EXPECT_NE(fruit->GetComponent<Rigidbody2D>(), nullptr);
    ASSERT_NE(fruit->GetComponent<CircleCollider2D>(), nullptr);
    // The fruit's diameter. Half of it, 0.55, is the radius that the tests of the drop area and of
    // the full jars allow for.
    EXPECT_FLOAT_EQ(fruit->GetComponent<CircleCollider2D>()->radius() * 2, 1.1f);
    EXPECT_NE(fruit->GetComponent<SpriteRenderer>(), nullptr);
    ASSERT_NE(fruit->GetComponent<BhvAtlasFrame>(), nullptr);
    EXPECT_EQ(fruit->GetComponent<BhvAtlasFrame>()->atlasNameTemplate, "fruit_*");
    EXPECT_NE(fruit->GetComponent<BhvAtlasFrame>()->atlas, nullptr);
    EXPECT_NE(fruit->GetComponent<FruitItem>(), nullptr);
    EXPECT_NE(fruit->GetComponent<SpriteClick>(), nullptr);
    for (const char* bomb : {E_EasyPollType::PropItemBombLine, E_EasyPollType::PropItemBombList,
                             E_EasyPollType::PropItemBombCross}) {
        GameObject* t = EasyPoolMgr::I->FindPool(bomb)->cloneObject.Get();
        EXPECT_NE(t->name().find("propItem"), std::string::npos) << bomb;
        EXPECT_NE(t->GetComponent<BombItem>(), nullptr) << bomb;
    }

    NodeRecordCtrl& nodes = NodeRecordCtrl::I();
    ASSERT_TRUE(nodes.cupRoot);
    ASSERT_EQ(nodes.cupRoot->transform()->childCount(), 3);
    for (Transform* cup : nodes.cupRoot->transform()->children()) {
        EXPECT_NE(cup->gameObject()->GetComponent<CupItem>(), nullptr);
        EXPECT_NE(cup->gameObject()->GetComponent<Animator>(), nullptr);
    }
    ASSERT_TRUE(nodes.uiCupRoot);
    ASSERT_EQ(nodes.uiCupRoot->transform()->childCount(), 3);
    EXPECT_TRUE(nodes.canvasGame);
    EXPECT_EQ(nodes.mainCam.Get(), cam);
    EXPECT_TRUE(nodes.effectTopRoot);
    // Tips are parented to the same top layer as the effects.
    EXPECT_EQ(TipManager::I().trsRoot.Get(), nodes.effectTopRoot->transform());
    EXPECT_NE(Root("GameManager"), nullptr);
    EXPECT_TRUE(App::isInit);

    // The first level is under way: its theme, one cup and its counter with the task fruit.
    ASSERT_TRUE(nodes.theme);
    EXPECT_EQ(nodes.theme->transform()->parent(), nodes.themeRoot->transform());
    // A match at position 0 is a prefix test, so the instance's name may carry a suffix.
    EXPECT_EQ(nodes.theme->name().rfind("theme_1", 0), 0u);
    ASSERT_EQ(GameCtrl::I().GetTaskCount(), 1);
    EXPECT_EQ(GameCtrl::I().GetTaskInfoByIndex(0).typeId, 1);
    // One task means one cup: the first is switched on and the second stays off, though the scene
    // holds three.
    EXPECT_TRUE(nodes.cupRoot->transform()->GetChild(0)->gameObject()->activeSelf());
    EXPECT_FALSE(nodes.cupRoot->transform()->GetChild(1)->gameObject()->activeSelf());
    auto* counter = nodes.uiCupRoot->transform()->GetChild(0)->gameObject()->GetComponent<UICupItem>();
    EXPECT_EQ(counter->txtNum->text(), "X10");
    EXPECT_EQ(counter->uIAtlasFrame->frameName, "fruit_1");
    // The counter's picture shows once the task tip's icon has flown onto it.
    EXPECT_FALSE(counter->uIAtlasFrame->gameObject()->activeSelf());
    RunFor(1);
    EXPECT_EQ(FruitItemCtrl::I().fruitNum, 40);
    RunFor(1.5);
    EXPECT_TRUE(counter->uIAtlasFrame->gameObject()->activeSelf());
}

TEST_F(GameSceneTest, APlayersTapOnAFruitInTheJarCollectsItsGroup) {
    RunFor(5);  // the fill has settled
    int size = 0;
    GameObject* fruit = content::AutoPlayer::LargestGroupFruit(&size);
    ASSERT_NE(fruit, nullptr);
    LogCapture log;
    jjtest::Tap(fruit);  // through the camera, the topmost collider and SpriteClick
    EXPECT_EQ(log.Count(".........num = " + std::to_string(size)), 1);
    int points = 0;
    // Each further fruit of a group earns the next entry of the table, and from the seventh on the
    // entry at index 6 repeats. A group of nine earns entries 0 to 6 and then entry 6 twice more.
    for (int i = 0; i < size; ++i) points += GameData::I().scoreGainArr[static_cast<std::size_t>(std::min(i, 6))];
    EXPECT_EQ(GameData::I().score(), points);
    // A collected fruit may still be on its way out, marked as dead, or may already have been
    // switched off.
    EXPECT_TRUE(fruit->GetComponent<FruitItem>()->isDie() || !fruit->activeSelf());
}

TEST_F(GameSceneTest, EveryThemeIsAJarWithItsAnchorsLayoutsAndCaps) {
    Frames(1);
    for (const auto& cfg : content::ThemeSettingsList()) {
        // Two tasks, set before the theme loads, because the loaded theme lays out its cup anchors
        // for the current number of tasks. The check for two children of the first anchor group
        // below rests on this.
        GameCtrl::I().GenerateTaskInfo("1_5,2_5");
        Theme* theme = ThemeCtrl::I().LoadTheme(cfg.number);
        ASSERT_NE(theme, nullptr) << cfg.number;
        EXPECT_EQ(theme->initFruitNum, cfg.initFruitNum);
        EXPECT_EQ(FruitItemCtrl::I().fruitNumMax, cfg.initFruitNum);
        EXPECT_EQ(GameCtrl::I().maxItemNum, 55);
        const auto walls = content::JarWalls(cfg.number);
        ASSERT_GE(walls.size(), 8u) << cfg.number;
        GameObject* border = theme->borderRoot.Get();
        auto* edge = border->GetComponent<EdgeCollider2D>();
        ASSERT_NE(edge, nullptr);
        // The art's outline, with a guard rising from each lip.
        ASSERT_EQ(edge->points().size(), walls.size() + 2);
        // The guard point comes first, so the outline starts at index 1. A jar of 8 wall points
        // has 10 edge points, with the walls at 1 to 8 and the guards at 0 and 9.
        EXPECT_EQ(edge->points()[1], walls.front());
        EXPECT_GT(edge->points().front().y, walls.front().y);
        // The start values lie far outside any jar, so the first wall point replaces them all. The
        // results are relative to the jar, and the border's position is added before they are
        // compared with world positions.
        float rim = -1e9f, floor = 1e9f, left = 1e9f, right = -1e9f;
        for (Vector2 p : walls) {
            rim = std::max(rim, p.y);
            floor = std::min(floor, p.y);
            left = std::min(left, p.x);
            right = std::max(right, p.x);
        }
        const Vector3 c = border->transform()->position();
        EXPECT_EQ(border->transform()->Find("pointLD")->position(), c + Vector3(left, floor, 0));
        EXPECT_EQ(border->transform()->Find("pointRU")->position(), c + Vector3(right, rim, 0));
        // New fruits appear over the opening, above the rim and below the cups.
        const Vector3 mask = theme->fruitMask->transform()->position();
        // The area fruits drop from reaches 1 unit up and down from the mask's centre. Its lower
        // edge has to clear the rim, and a fruit at its upper edge, with its radius of 0.55 on
        // top, has to stay under the cups.
        EXPECT_GT(mask.y - 1, c.y + rim);
        EXPECT_LT(mask.y + 1 + 0.55f, content::kCupSlotY);
        // Entry cups - 1 holds the layout for that many cups, so the list has to stay in order of
        // cup count.
        for (int cups = 1; cups <= 3; ++cups)
            EXPECT_EQ(theme->cupPointList[static_cast<std::size_t>(cups - 1)]->transform()->childCount(), cups);
        EXPECT_EQ(theme->curPointRoot->transform()->GetChild(0)->childCount(), 2);
        const auto ice = theme->barrierContainer->GetComponentsInChildren<BarrierFragileItem>();
        EXPECT_EQ(ice.size(), cfg.ice.size());
        EXPECT_EQ(BarrierItemCtrl::I().barrierNum, static_cast<int>(cfg.ice.size()));
        for (BarrierFragileItem* slab : ice) {
            EXPECT_EQ(slab->mBrokenTimes, 4);
            EXPECT_EQ(slab->gameObject()->GetComponent<SpriteRenderer>()->sprite, slab->spNormal);
            EXPECT_GT(slab->mParticleMaxTime, 0.f);  // a broken slab leaves after its shards
        }
    }
    EXPECT_GE(content::ThemeSettingsList().size(), 4u);
    EXPECT_FALSE(content::ThemeSettingsList()[2].ice.empty());
    EXPECT_FALSE(content::ThemeSettingsList()[3].ice.empty());
}

// Each theme's art is an atlas of its own, loaded only while its theme shows or is about to.
TEST_F(GameSceneTest, OnlyTheShownThemesArtIsLoaded) {
    // Asks each atlas whether it is loaded without loading it, so looking does not change the
    // answer.
    auto loaded = [] {
        std::set<int> themes;
        for (int n = 1; n <= content::kThemeCount; ++n)
            if (SpriteAtlas::IsLoaded(content::ThemeAtlasPath(n))) themes.insert(n);
        return themes;
    };
    Frames(1);  // the first level starts in the kitchen
    EXPECT_EQ(loaded(), std::set<int>{1});
    // Loading a theme also lets go of the one shown before: 1 is gone as soon as 3 is there.
    ASSERT_TRUE(ThemeCtrl::I().LoadTheme(3));
    EXPECT_EQ(loaded(), std::set<int>{3});
    // Preloading adds the next atlas beside the one in use, which has to stay while its theme is
    // on screen. Theme 3 leaves once theme 4 is loaded for real.
    ThemeCtrl::I().PreloadTheme(4);
    EXPECT_EQ(loaded(), (std::set<int>{3, 4}));
    ASSERT_TRUE(ThemeCtrl::I().LoadTheme(4));
    EXPECT_EQ(loaded(), std::set<int>{4});
    // A theme shown again builds again from its atlas.
    ASSERT_TRUE(ThemeCtrl::I().LoadTheme(3));
    EXPECT_EQ(loaded(), std::set<int>{3});
    auto* bg = NodeRecordCtrl::I().theme->transform()->Find("background");
    ASSERT_TRUE(bg);
    EXPECT_TRUE(bg->gameObject()->GetComponent<SpriteRenderer>()->sprite);

    // A level passed (the board empty at the end of its bomb phase) loads the next level's theme
    // while its popup shows: level 2 of the list (index 1) is followed by the orchard.
    GameData::I().lv = 1;
    // Levels are counted from 0, so after lv = 1 the next level is index 2.
    ASSERT_EQ(ConfigManager::I().ThemeOfLevel(2), 2);
    // The children are copied first, because DestroyImmediate takes each fruit out of the very
    // list being walked.
    std::vector<GameObject*> fruits;
    for (Transform* t : NodeRecordCtrl::I().fruitContainer->transform()->children()) fruits.push_back(t->gameObject());
    for (GameObject* g : fruits) DestroyImmediate(g);
    GameCtrl::I().CheckPassLv();
    // Theme 3 is still on screen behind the popup, so its atlas stays beside the preloaded one.
    EXPECT_EQ(loaded(), (std::set<int>{2, 3}));
}

TEST_F(GameSceneTest, FullJarsHoldTheirFruitsBelowTheRim) {
    Frames(1);
    // The HUD's own routines are stopped so that the level's course does not add fruits or move on
    // while the jars are filled by hand.
    for (GameObject* g : E().activeScene().roots())
        if (auto* hud = g->GetComponentInChildren<UIGame>()) hud->StopAllRoutines();
    for (std::uint64_t seed : {7u, 11u, 23u}) {
        VellUtils::MyRandom::SetSeed(seed);
        for (const auto& cfg : content::ThemeSettingsList()) {
            // Clears the board left by the theme before. The task and the fruit data are then set
            // again ahead of the theme and the first generated fruit.
            GameCtrl::I().Reset();
            Frames(1);
            GameCtrl::I().GenerateTaskInfo("1_10");
            FruitItemCtrl::I().GenerateFruitData("1_1,2_1,3_1,101_1");
            ThemeCtrl::I().LoadTheme(cfg.number);
            // The initial fill, then the refill up to the theme's cap, a fruit at a time.
            for (int i = 0; i < 40; ++i) {
                FruitItemCtrl::I().GenerateFruitItem();
                Frames(1, 0.02);
            }
            // Slower than the fill above: a fruit every 0.06 s instead of every 0.02 s. For a
            // theme whose cap is 40 or less nothing is added here.
            while (FruitItemCtrl::I().fruitNum < cfg.initFruitNum) {
                FruitItemCtrl::I().GenerateFruitItem();
                Frames(3, 0.02);
            }
            // Time for the pile to come to rest, since a fruit still falling would be found above
            // the rim.
            RunFor(7);
            float rim = -1e9f, floor = 1e9f, left = 1e9f, right = -1e9f;
            for (Vector2 p : content::JarWalls(cfg.number)) {
                rim = std::max(rim, p.y);
                floor = std::min(floor, p.y);
                left = std::min(left, p.x);
                right = std::max(right, p.x);
            }
            for (GameObject* g : FruitItemCtrl::I().GetAllFruit()) {
                // JarWalls gives points relative to the jar, so the jar's height is taken off each
                // fruit's world position first. What is compared is the fruit's centre: at the
                // limit of rim + 0.55 its lowest point is level with the rim.
                const Vector3 p = g->transform()->position() - Vector3(0, cfg.jarY, 0);
                // Inside the jar: above its floor, between its walls, and at most a fruit's bulge
                // over the rim.
                EXPECT_GT(p.y, floor) << "theme " << cfg.number << " seed " << seed;
                EXPECT_GT(p.x, left) << "theme " << cfg.number << " seed " << seed;
                EXPECT_LT(p.x, right) << "theme " << cfg.number << " seed " << seed;
                EXPECT_LT(p.y, rim + 0.55f) << "theme " << cfg.number << " seed " << seed;
            }
        }
    }
}

TEST_F(GameSceneTest, ScriptedPlayerPassesALevelAndTheNextOneStarts) {
    int passed = 0;
    // Listening starts before the player exists, so the popup of the first level cannot be missed.
    GlobalEvent::Addlistener(GlobalEvents::UIPassLvPopUp_Show, VellEvents::GlobalDelegate<>::Keyed(this, "passed", [&] { ++passed; }));
    auto* tapper = GameObject::Create("AutoPlayer")->AddComponent<content::AutoPlayer>();
    tapper->startDelay = 1.5f;
    tapper->interval = 0.3f;
    // At most 10800 frames, three minutes of game time at 60 frames a second, and the loop ends
    // with the frame in which the popup is announced.
    for (int i = 0; i < 60 * 180 && passed == 0; ++i) Frames(1);
    ASSERT_EQ(passed, 1) << "level 1 not passed after " << tapper->taps << " taps";
    EXPECT_GT(GameData::I().score(), 0);
    EXPECT_EQ(FruitItemCtrl::I().fruitNum, 0);
    // The player would press "Next" on the popup by itself, as the last test shows. It is removed
    // so that the test can look at the popup and press the button.
    DestroyImmediate(tapper->gameObject());
    // The level passed popup is up; its "btnNext" moves on once its out-animation ends.
    RunFor(1);
    EXPECT_EQ(GameData::I().lv, 0);
    UIPassLvPopUp* pop = nullptr;
    for (GameObject* g : E().activeScene().roots())
        if (!pop) pop = g->GetComponentInChildren<UIPassLvPopUp>();
    ASSERT_NE(pop, nullptr);
    Transform* next = pop->transform()->Find("content/btnNext");
    ASSERT_NE(next, nullptr);
    // Invoked directly, without a tap on the screen. The level number changes within the call,
    // while the new level needs the half second stepped below before its task can be read.
    next->gameObject()->GetComponent<Button>()->onClick.Invoke();
    EXPECT_EQ(GameData::I().lv, 1);
    RunFor(0.5);
    // Level 2 ("2_14" in the kitchen) has begun.
    ASSERT_EQ(GameCtrl::I().GetTaskCount(), 1);
    // The text "2_14" is a fruit type and an amount: 14 fruits of type 2.
    EXPECT_EQ(GameCtrl::I().GetTaskInfoByIndex(0), S_TaskInfo(2, 14, 0));
    EXPECT_FALSE(GameCtrl::I().isTaskComplete);
    EXPECT_EQ(GameData::I().score(), 0);
    RunFor(1);
    // The new level fills its jar with the same 40 fruits as the first one.
    EXPECT_EQ(FruitItemCtrl::I().fruitNum, 40);
    EXPECT_TRUE(Physics2D::autoSimulation());
}

}  // namespace

namespace {

TEST_F(GameSceneTest, ScriptedPlayerAlsoMovesOnFromTheLevelPassedPopup) {
    auto* tapper = GameObject::Create("AutoPlayer")->AddComponent<content::AutoPlayer>();
    tapper->startDelay = 1.5f;
    tapper->interval = 0.3f;
    // Waits for the level number to change instead of for the popup, and leaves the player in
    // place, so passing the level and pressing "Next" are both its work. The limit is the same
    // 10800 frames, and nextPresses shows that the step was made through the button.
    for (int i = 0; i < 60 * 180 && GameData::I().lv == 0; ++i) Frames(1);
    ASSERT_EQ(GameData::I().lv, 1) << tapper->taps << " taps";
    EXPECT_GE(tapper->nextPresses, 1);
    RunFor(1);
    EXPECT_EQ(GameCtrl::I().GetTaskInfoByIndex(0), S_TaskInfo(2, 14, 0));
}

}  // namespace
