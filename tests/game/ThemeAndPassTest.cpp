// Themes and the anchor registry, the barrier count, and the end-of-level bomb phase.
#include "game/LevelTestSupport.h"

namespace {

using namespace leveltest;
using VellEvents::GlobalEvent;
using VellEvents::GlobalEvents;

class ThemeAndPass : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        GlobalEvent::Addlistener(GlobalEvents::UIPassLvPopUp_Show, &ThemeAndPass::OnPassed);
        passed = 0;
    }
    static void OnPassed() { ++passed; }
    static inline int passed = 0;

    // A live line bomb registered with the prop registry, as the props work will place them.
    GameObject* Bomb(Vector2 at) {
        auto* g = GameObject::Create("propItemBombLine", NodeRecordCtrl::I().fruitContainer->transform());
        g->AddComponent<BombItem>();
        g->transform()->SetPosition({at.x, at.y, 0});
        PropCtrl::I().mPropList.emplace_back(g);
        PropCtrl::I().mBombList.emplace_back(g);
        ++PropCtrl::I().propNum;
        return g;
    }
};

TEST_F(ThemeAndPass, LoadingAThemeReplacesTheOldOneAndItsAnchors) {
    StartLevel("101_3,1_2", 1);
    NodeRecordCtrl& nodes = NodeRecordCtrl::I();
    Ref<GameObject> oldContainer = nodes.fruitContainer;
    Ref<Theme> oldTheme = nodes.theme;
    ASSERT_TRUE(oldContainer);
    EXPECT_EQ(GameCtrl::I().maxItemNum, 31);
    EXPECT_EQ(FruitItemCtrl::I().fruitNumMax, 21);
    EXPECT_EQ(BarrierItemCtrl::I().barrierNum, 0);
    EXPECT_EQ(nodes.fruitMask->transform()->localScale(), Vector3(18, 10, 1));

    Theme* second = ThemeCtrl::I().LoadTheme(2);
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(oldTheme);  // gone at once, not at the end of the frame
    EXPECT_FALSE(oldContainer);
    EXPECT_EQ(nodes.theme.Get(), second);
    EXPECT_EQ(nodes.fruitContainer.Get(), second->fruitContainer.Get());
    EXPECT_EQ(nodes.fruitMask.Get(), second->fruitMask.Get());
    EXPECT_EQ(nodes.barrierContainer.Get(), second->barrierContainer.Get());
    EXPECT_EQ(nodes.borderRoot.Get(), second->borderRoot.Get());
    EXPECT_EQ(nodes.curPointRoot.Get(), second->curPointRoot.Get());
    EXPECT_EQ(second->transform()->parent(), nodes.themeRoot->transform());
    EXPECT_EQ(nodes.themeRoot->transform()->childCount(), 1);
    EXPECT_EQ(GameCtrl::I().maxItemNum, 32);
    EXPECT_EQ(FruitItemCtrl::I().fruitNumMax, 22);
    // Every child of the barrier layer counts, fragile or not.
    EXPECT_EQ(BarrierItemCtrl::I().barrierNum, 2);
    // Two tasks: the layout of two slots.
    ASSERT_EQ(nodes.curPointRoot->transform()->childCount(), 1);
    EXPECT_EQ(nodes.curPointRoot->transform()->GetChild(0)->childCount(), 2);
    // The four knife corners are the border's children.
    for (const char* corner : {"pointLD", "pointLU", "pointRD", "pointRU"})
        EXPECT_NE(nodes.borderRoot->transform()->Find(corner), nullptr) << corner;
}

TEST_F(ThemeAndPass, AMissingThemeOrLayoutIsLoggedAndPlayGoesOn) {
    StartLevel("101_3");
    LogCapture log;
    EXPECT_EQ(ThemeCtrl::I().LoadTheme(9), nullptr);
    EXPECT_TRUE(log.Contains("no theme 9"));
    GameCtrl::I().GenerateTaskInfo("");
    EXPECT_NE(ThemeCtrl::I().LoadTheme(1), nullptr);
    EXPECT_TRUE(log.Contains("no cup layout for 0 tasks"));
}

TEST_F(ThemeAndPass, BombPhaseSetsOffOneBombThenWaitsOutTheCountdown) {
    StartLevel("101_3");
    Bomb({-2, -5});
    Bomb({0, -5});
    Bomb({2, -5});
    GameCtrl& game = GameCtrl::I();
    game.isTaskComplete = game.isBombState = true;
    Physics2D::SetAutoSimulation(true);
    std::vector<int> perFrame;
    for (int i = 0; i < 8; ++i) {
        Frames(1);
        perFrame.push_back(static_cast<int>(PropCtrl::I().mBombList.size()));
    }
    // 0.03 s at 1/60 s frames: the countdown lasts two frames, the next bomb goes on the third.
    EXPECT_EQ(perFrame, (std::vector<int>{2, 2, 2, 1, 1, 1, 0, 0}));
    EXPECT_FALSE(Physics2D::autoSimulation());
    EXPECT_EQ(TimesOf(sounds, "bombLine").size(), 1u);  // once-only: the later requests fall in its length
    // The last bomb gone with nothing else in the container: the level is passed a frame later.
    EXPECT_EQ(passed, 1);
}

TEST_F(ThemeAndPass, WithNoBombsLeftTheRestBurstsTwoAtATimeAndThenTheLevelIsPassed) {
    StartLevel("101_3");
    for (int i = 0; i < 5; ++i) PlaceFruit(1, {-3.f + 1.5f * static_cast<float>(i), -5});
    GameCtrl& game = GameCtrl::I();
    game.isTaskComplete = game.isBombState = true;
    Frames(1);
    EXPECT_TRUE(Physics2D::autoSimulation());  // physics runs while the rest is cleared
    const auto first = TimesOf(effects, E_EasyPollType::FruitItemBomb);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0], first[1]);
    EXPECT_EQ(passed, 0);
    RunFor(0.2);
    EXPECT_EQ(TimesOf(effects, E_EasyPollType::FruitItemBomb).size(), 5u);
    EXPECT_EQ(passed, 0);  // the bursts are still in the container
    RunFor(0.6);
    EXPECT_EQ(passed, 1);
    EXPECT_FALSE(game.isBombState);
    EXPECT_EQ(game.mBombInterval, 0.f);
    EXPECT_FALSE(Physics2D::autoSimulation());
    // After the first full step of two (the second request falls within the sound's length).
    EXPECT_EQ(TimesOf(sounds, "fruitDie").size(), 1u);
    RunFor(0.5);
    EXPECT_EQ(passed, 1);
}

}  // namespace
