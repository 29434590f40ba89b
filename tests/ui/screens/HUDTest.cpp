// The game HUD on the shipped game scene: its buttons with the prop inventory, the knife's busy
// rule, the blocked HUD after the last task, the score bar and star marks, and its bus
// subscriptions across a disable/enable.
#include <algorithm>

#include "data/Lang.h"
#include "ui/screens/ScreenTestSupport.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/props/MsgTip.h"
#include "game/props/PropItem.h"
#include "ui/screens/UIBhvAmn.h"

namespace {

using namespace screentest;

class HUDTest : public ScreenTest {};

// Counts exact matches, so a test can check one sound while others play around it.
int Count(const std::vector<std::string>& v, const std::string& s) {
    return static_cast<int>(std::count(v.begin(), v.end(), s));
}

TEST_F(HUDTest, StartsTheLevelWithCountsEmptyBarAndTheTaskTip) {
    // The daily gift: three of each HUD prop, written into the four counts in order.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(hud->txtPropArr[i]->text(), "3") << i;
    EXPECT_FLOAT_EQ(hud->imgScorePg->fillAmount(), 0.f);
    for (Transform* star : hud->trsScoreStarRoot->transform()->children())
        EXPECT_FALSE(star->GetChild(0)->gameObject()->activeSelf());
    ASSERT_TRUE(UIManager::Instance);
    EXPECT_TRUE(UIManager::Instance->IsWindowOpen<UITaskTipPopUp>());
    EXPECT_FALSE(hud->goPsKnife_front->activeSelf());
    EXPECT_FALSE(hud->goPsRainbow_front->activeSelf());
    EXPECT_EQ(AudioManager::Instance()->curMusicName, "bg");
}

TEST_F(HUDTest, EveryButtonIsIgnoredOnceTheTasksAreComplete) {
    SkipTaskTip();
    // Set directly, without playing the tasks through; the task tip is closed first so that it
    // cannot be what keeps the clicks from the buttons.
    GameCtrl::I().isTaskComplete = true;
    const std::size_t mark = Mark();
    for (const char* name : {"btnPosition", "btnBomb", "btnRainbow", "btnKnife", "btnHeader"}) Click(Hud(name));
    Frames(2);
    EXPECT_TRUE(SoundsSince(mark).empty());
    for (E_PropType t : {E_PropType::Position, E_PropType::Bomb_Circle, E_PropType::Rainbow, E_PropType::Knife})
        EXPECT_EQ(Props(t), 3);
    EXPECT_FALSE(UIManager::Instance->IsWindowOpen<UIUserSetting>());
}

TEST_F(HUDTest, AnEmptyPropShowsTheTipPlaysNothingAndDoesNothing) {
    SkipTaskTip();
    // Takes the gift of three down to exactly 0; the next frame lets the count on the button
    // follow.
    DataManager::I().PropDirty(E_PropType::Rainbow, -3);
    Frames(1);
    EXPECT_EQ(hud->txtPropArr[2]->text(), "0");
    const std::size_t mark = Mark();
    Click(Hud("btnRainbow"));
    Frames(2);
    EXPECT_TRUE(SoundsSince(mark).empty());
    EXPECT_FALSE(hud->goPsRainbow_front->activeSelf());
    // The flag marks a prop as running, so false here means the click did not start it.
    EXPECT_FALSE(hud->goPropRainbow->GetComponent<PropItem>()->mIsDie);
    bool tipShown = false;
    for (Transform* c : hud->effectTopRoot->transform()->children()) {
        auto* tip = c->gameObject()->GetComponent<MsgTip>();
        // A tip counts only if it is active and carries the translated text; a switched-off one
        // left under the root would prove nothing.
        if (tip && c->gameObject()->activeSelf() && tip->txtInfo->text() == Lang::I().Tr(DataManager::kNoPropTipKey)) tipShown = true;
    }
    EXPECT_TRUE(tipShown);
}

TEST_F(HUDTest, APropButtonSpendsAUseAndPlaysItsSound) {
    SkipTaskTip();
    const std::size_t mark = Mark();
    Click(Hud("btnRainbow"));
    Frames(1);
    // One use gone, 3 - 1 = 2, in the stored count and in the text on the button.
    EXPECT_EQ(Props(E_PropType::Rainbow), 2);
    EXPECT_EQ(hud->txtPropArr[2]->text(), "2");
    EXPECT_EQ(Count(SoundsSince(mark), "propRainbow"), 1);
}

TEST_F(HUDTest, TheKnifesSecondTapPlaysItsSoundButStartsNoSecondKnife) {
    SkipTaskTip();
    const std::size_t mark = Mark();
    Click(Hud("btnKnife"));
    Frames(1);
    EXPECT_EQ(Props(E_PropType::Knife), 2);
    // The knife's sweep reports itself running (whether or not the board has a knife to show).
    GlobalEvent::Dispatcher(GlobalEvents::UIProp_Knife_PS, true);
    ASSERT_TRUE(hud->goKnife->GetComponent<PropItem>()->mIsDie);
    EXPECT_TRUE(hud->goPsKnife_front->activeSelf());
    EXPECT_TRUE(hud->goPsKnife_back->activeSelf());
    Click(Hud("btnKnife"));
    Frames(1);
    // The tap while busy is heard but costs nothing: two sounds, one use spent.
    EXPECT_EQ(Props(E_PropType::Knife), 2) << "a second knife was started";
    EXPECT_EQ(Count(SoundsSince(mark), "propKnife"), 2);
    GlobalEvent::Dispatcher(GlobalEvents::UIProp_Knife_PS, false);
    EXPECT_FALSE(hud->goKnife->GetComponent<PropItem>()->mIsDie);
    EXPECT_FALSE(hud->goPsKnife_front->activeSelf());
    // With the flag cleared the button works again, and the count goes from 2 to 1.
    Click(Hud("btnKnife"));
    Frames(1);
    EXPECT_EQ(Props(E_PropType::Knife), 1);
}

TEST_F(HUDTest, HeaderOpensTheSettingsWithAClick) {
    SkipTaskTip();
    const std::size_t mark = Mark();
    Click(Hud("btnHeader"));
    Frames(1);
    EXPECT_TRUE(UIManager::Instance->IsWindowOpen<UIUserSetting>());
    // The whole list is compared, so a second click sound or any other sound fails too.
    EXPECT_EQ(SoundsSince(mark), std::vector<std::string>{"click"});
}

TEST_F(HUDTest, ScoreDirtyMovesTheBarAndLightsAStarOnlyForAnIndex) {
    SkipTaskTip();
    GameData::I().scorePg = 0.5f;
    // An index of -1 means that no star was reached: the bar moves and the marks stay dark.
    GlobalEvent::Dispatcher(GlobalEvents::Data_Score_Dirty, std::int32_t{-1});
    // Gives the bar time to slide to its new fill; it does not jump there.
    RunFor(0.6);
    EXPECT_NEAR(hud->imgScorePg->fillAmount(), 0.5f, 1e-3);
    for (Transform* star : hud->trsScoreStarRoot->transform()->children())
        EXPECT_FALSE(star->GetChild(0)->gameObject()->activeSelf());

    GameData::I().scorePg = 1.f;
    GlobalEvent::Dispatcher(GlobalEvents::Data_Score_Dirty, std::int32_t{2});
    // The index picks the star, and the star's first child is the mark that lights up.
    Transform* mark = hud->trsScoreStarRoot->transform()->GetChild(2)->GetChild(0);
    EXPECT_TRUE(mark->gameObject()->activeSelf());
    EXPECT_FALSE(hud->trsScoreStarRoot->transform()->GetChild(1)->GetChild(0)->gameObject()->activeSelf());
    // The mark lights at once, but the burst is not there yet; it is added when the mark's
    // animation is over.
    EXPECT_EQ(mark->childCount(), 0);
    RunFor(0.6);
    EXPECT_NEAR(hud->imgScorePg->fillAmount(), 1.f, 1e-3);
    // Its sequence has ended: the star burst plays under the mark.
    ASSERT_EQ(mark->childCount(), 1);
    // Looks for part of the name, so anything added to it when the effect is created does not
    // matter.
    EXPECT_NE(mark->GetChild(0)->gameObject()->name().find("Particle_StarCircle"), std::string::npos);
}

TEST_F(HUDTest, AfterDisableAndEnableEachEventReachesItsHandlerOnce) {
    SkipTaskTip();
    // A disabled HUD must drop its subscriptions, or enabling it again would add a second set and
    // handle each event twice.
    hud->gameObject()->SetActive(false);
    for (std::string_view e : {GlobalEvents::UIProp_Knife_PS.name, GlobalEvents::Data_Score_Dirty.name, GlobalEvents::Game_Start.name,
                   GlobalEvents::PropData_Dirty.name, GlobalEvents::UIPassLvPopUp_Show.name})
        EXPECT_EQ(GlobalEvent::Target().ListenerCount(e), 0u) << e;
    hud->gameObject()->SetActive(true);
    for (std::string_view e : {GlobalEvents::UIProp_Knife_PS.name, GlobalEvents::UIProp_Rainbow_PS.name, GlobalEvents::UIProp_BombCircle_PS.name,
                   GlobalEvents::Data_Score_Dirty.name, GlobalEvents::Game_Start.name, GlobalEvents::PropData_Dirty.name,
                   GlobalEvents::UIPassLvPopUp_Show.name})
        EXPECT_EQ(GlobalEvent::Target().ListenerCount(e), 1u) << e;
    // A "Game_Start" starts exactly one level: one fill of 40 fruits, not two.
    GameCtrl::I().Reset();
    Frames(1);
    GlobalEvent::Dispatcher(GlobalEvents::Game_Start);
    RunFor(1.5);
    // Two subscriptions would start the level twice and not leave exactly 40.
    EXPECT_EQ(FruitItemCtrl::I().fruitNum, 40);
}

}  // namespace
