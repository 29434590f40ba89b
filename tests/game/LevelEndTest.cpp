// The end of a level in the real game scene: the last drop completes the tasks, the celebration
// window plays, trails turn the bomb points into bombs, the bomb phase empties the board, the
// level passed popup opens and its "btnNext" starts the next level. Pictures of a blast in
// progress and of the bomb shower are written (set JJ_SHOT_DIR to keep them).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include <unistd.h>

#include "content/level/GameScene.h"
#include "content/props/PassLvAmnPrefab.h"
#include "data/DataManager.h"
#include "data/TimeRecord.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/input/PointerEvent.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/Prefs.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "game/level/FruitItem.h"
#include "game/level/FruitItemCtrl.h"
#include "game/level/GameCtrl.h"
#include "game/level/GameData.h"
#include "game/level/NodeRecordCtrl.h"
#include "game/level/SpriteClick.h"
#include "game/level/ThemeCtrl.h"
#include "game/props/BarrierItemCtrl.h"
#include "game/props/PropCtrl.h"
#include "game/props/PropItem.h"
#include "game/props/TipManager.h"
#include "services/GlobalEvent.h"
#include "services/GlobalEvents.h"
#include "services/MyRandom.h"
#include "services/pool/EasyPoolMgr.h"
#include "support/EngineFixture.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/UIPassLvAmn.h"

namespace {

using namespace engine;
using VellEvents::GlobalEvent;
using VellEvents::GlobalEvents;

constexpr double kFrame = 1.0 / 60.0;

class LevelEnd : public jjtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        VellUtils::MyRandom::SetSeed(99);
        // Saved data of its own: a first start of the day, with the daily props.
        dir = std::filesystem::temp_directory_path() / ("jj-levelend-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        ASSERT_TRUE(Prefs::Open(dir));
        Audio::Init(AudioMode::Silent);
        Audio::ClearPlayHistory();
        // Drawn for real only for the pictures; the recorder takes the other frames.
        RenderSystem::Get().UseRecorder(1080, 1920, false);
        content::RegisterGameContent();
        SceneManager::LoadScene(content::kGameScene);
        gLog = &events;
        GlobalEvent::Addlistener(GlobalEvents::UIPassLvPopUp_Show, +[] { Note("passed"); });
        GlobalEvent::Addlistener(GlobalEvents::Game_Start, +[] { Note("start"); });
    }
    void TearDown() override {
        EngineTest::TearDown();
        gLog = nullptr;
        Audio::Shutdown();
        Prefs::Close();
        std::filesystem::remove_all(dir);
        Prefabs::ForgetLoaded();
    }
    static void Note(const char* what) {
        if (gLog) (*gLog)[what].push_back(Time::time());
    }
    static void TapBoard(GameObject* g) {
        PointerEvent release;
        release.phase = PointerPhase::Release;
        g->GetComponent<SpriteClick>()->OnTap(release);
    }
    // A fruit of the kind whose group holds at least `least` live fruits.
    static GameObject* GroupOf(int typeId, std::size_t least) {
        FruitItemCtrl& field = FruitItemCtrl::I();
        for (GameObject* g : field.GetAllFruit()) {
            auto* f = g->GetComponent<FruitItem>();
            if (!f || f->isDie() || f->typeId != typeId || !g->activeInHierarchy()) continue;
            if (field.GetTargetGroup(g).size() >= least) return g;
        }
        return nullptr;
    }
    std::string Shot(const char* name) {
        const auto dir = std::getenv("JJ_SHOT_DIR") ? std::filesystem::path(std::getenv("JJ_SHOT_DIR"))
                                                    : std::filesystem::temp_directory_path();
        const auto file = (dir / name).string();
        EXPECT_TRUE(RenderSystem::Get().UseOffscreen(1080, 1920));
        RenderSystem::Get().RequestScreenshot(file);
        Frames(1);
        EXPECT_EQ(RenderSystem::Get().lastScreenshot(), file);
        RenderSystem::Get().UseRecorder(1080, 1920, false);
        return file;
    }
    // Mean brightness of a world region's pixels in a written picture.
    static double Brightness(const std::string& file, Vector3 centre, float half) {
        auto tex = Texture::LoadFile(file);
        if (!tex) return -1;
        SDL_Surface* s = tex->surface();
        const Camera* cam = Camera::main();
        const Vector3 a = cam->WorldToScreenPoint(centre - Vector3(half, half, 0));
        const Vector3 b = cam->WorldToScreenPoint(centre + Vector3(half, half, 0));
        double sum = 0;
        int n = 0;
        for (int y = static_cast<int>(a.y); y < static_cast<int>(b.y); y += 3) {
            for (int x = static_cast<int>(a.x); x < static_cast<int>(b.x); x += 3) {
                if (x < 0 || y < 0 || x >= s->w || y >= s->h) continue;
                Uint8 r, g, bl, al;
                SDL_GetRGBA(static_cast<Uint32*>(s->pixels)[(s->h - 1 - y) * (s->pitch / 4) + x], s->format, &r, &g, &bl, &al);
                sum += (r + g + bl) / 3.0;
                ++n;
            }
        }
        return n ? sum / n : -1;
    }
    static void Keep(const std::string& file) {
        if (!std::getenv("JJ_SHOT_DIR")) std::filesystem::remove(file);
    }

    std::filesystem::path dir;
    std::map<std::string, std::vector<double>> events;
    static inline std::map<std::string, std::vector<double>>* gLog = nullptr;
};

TEST_F(LevelEnd, FromTheLastDropToTheNextLevelsStart) {
    LogCapture log;
    RunFor(2.5);  // the initial fill settles
    GameCtrl& game = GameCtrl::I();
    ASSERT_EQ(GameData::I().lv, 0);
    ASSERT_GE(game.GetTaskCount(), 1);
    const S_TaskInfo task = game.GetTaskInfoByIndex(0);

    // A blast in progress: a line bomb dropped into the pile and set off.
    GameObject* bomb = game.GeneratePropByType(E_PropType::Bomb_line, {0, -2, 0});
    ASSERT_NE(bomb, nullptr);
    RunFor(0.6);
    const Vector3 blastAt = bomb->transform()->position();
    TapBoard(bomb);
    RunFor(0.12);
    const std::string blast = Shot("blast_in_progress.png");
    EXPECT_GT(Brightness(blast, blastAt, 0.5f), 150);  // the blast's glow over the pile
    Keep(blast);
    RunFor(1.5);

    // One fruit short of the need, then the player collects a group of the task's kind.
    for (int i = 0; i < game.GetTaskCount(); ++i) {
        S_TaskInfo& t = game.taskInfo[static_cast<std::size_t>(i)];
        t.OwnNumDirty(t.needNum - t.ownNum - (i == 0 ? 1 : 0));
    }
    ASSERT_FALSE(game.isTaskComplete);
    GameObject* pick = nullptr;
    for (int i = 0; i < 600 && !pick; ++i) {
        pick = GroupOf(task.typeId, 2);
        if (!pick) Frames(1);
    }
    ASSERT_NE(pick, nullptr);
    TapBoard(pick);
    double completeAt = -1;
    for (int i = 0; i < 600 && completeAt < 0; ++i) {
        Frames(1);
        if (game.isTaskComplete) completeAt = Time::time();
    }
    ASSERT_GT(completeAt, 0);
    EXPECT_FALSE(PropCtrl::I().isEnableSynthesisBigBomb);

    // The celebration window opened with its animation; taps on the board are ignored now.
    UIManager* ui = UIManager::Instance.Get();
    ASSERT_NE(ui, nullptr);
    ASSERT_TRUE(ui->IsWindowOpen<UIPassLvAmn>());
    auto* amn = ui->gameObject()->GetComponentInChildren<UIPassLvAmn>(true);
    EXPECT_TRUE(amn->animator->GetCurrentAnimatorStateInfo(0).IsName(UIPassLvAmn::kState));
    EXPECT_FALSE(amn->psTop->isPlaying());
    RunFor(content::kPassLvAmnRainbow + 0.1);
    EXPECT_TRUE(amn->psTop->isPlaying() || amn->psTop->particleCount() > 0);
    EXPECT_GT(amn->psBottom->particleCount(), 0);
    EXPECT_GT(amn->psRainbow->particleCount(), 0);
    EXPECT_GT(amn->psBomb->particleCount(), 0);
    Keep(Shot("celebration.png"));
    if (GameObject* any = GroupOf(task.typeId, 1)) {
        const int before = FruitItemCtrl::I().fruitNum;
        TapBoard(any);
        EXPECT_EQ(FruitItemCtrl::I().fruitNum, before);
    }
    while (Time::time() < completeAt + content::kPassLvAmnClose + 0.02) Frames(1);
    EXPECT_FALSE(ui->IsWindowOpen<UIPassLvAmn>());  // it closed itself

    // The shower: trails from 2.7 s on, each landing as a line or list bomb.
    while (Time::time() < completeAt + 2.7 + 0.9) Frames(1);
    const std::string shower = Shot("bomb_shower.png");
    Keep(shower);
    const auto history = Audio::PlayHistory();
    int flights = 0;
    for (const auto& h : history) flights += h.clip == "lightFly";
    EXPECT_GT(flights, 0);

    // The bomb phase empties the board and the level is passed; its popup's "btnNext" starts the
    // next level.
    for (int i = 0; i < 60 * 30 && events["passed"].empty(); ++i) Frames(1);
    ASSERT_EQ(events["passed"].size(), 1u);
    EXPECT_GT(events["passed"][0], completeAt + 2.7);
    EXPECT_TRUE(PropCtrl::I().mBombList.empty());
    EXPECT_EQ(NodeRecordCtrl::I().fruitContainer->transform()->childCount(), 0);
    RunFor(1);
    Button* next = nullptr;
    for (Button* b : ui->gameObject()->GetComponentsInChildren<Button>(false))
        if (b->gameObject()->name() == "btnNext") next = b;
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(events["start"].empty());
    next->Press();
    for (int i = 0; i < 60 * 5 && events["start"].empty(); ++i) Frames(1);
    ASSERT_EQ(events["start"].size(), 1u);
    EXPECT_EQ(GameData::I().lv, 1);
    EXPECT_FALSE(game.isTaskComplete);
    EXPECT_FALSE(game.isBombState);
    EXPECT_TRUE(PropCtrl::I().isEnableSynthesisBigBomb);
    EXPECT_TRUE(PropCtrl::I().mBombList.empty());
    EXPECT_EQ(PropCtrl::I().propNum, 0);
    EXPECT_TRUE(Physics2D::autoSimulation());
    RunFor(2);
    EXPECT_GT(FruitItemCtrl::I().fruitNum, 20);  // the next level's fill
    for (const LogEntry& e : log.Entries()) EXPECT_NE(e.level, LogLevel::Error) << e.text;
}

}  // namespace
