// The floating tip: its timeline, a second message while it shows, TipManager and the saved-data hook.
#include "data/Lang.h"
#include "EffectsTestSupport.h"
#include "data/DataManager.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "game/props/MsgTip.h"
#include "game/props/TipManager.h"
#include "services/pool/E_EasyPollType.h"

using namespace engine;
using namespace fxtest;

namespace {

// Runs floating tips on a simulated clock and reads their height, alpha, text and active state at
// chosen moments. This function builds the object that the pool hands out; the fixture registers
// it, creates a canvas and gives TipManager the root under which tips appear. Most tests ask
// TipManager for a tip and step with RunFor through its life: hold, rise by 200, fade, then return
// to the pool at about 1.9 seconds. The rest cover overlapping messages, reuse, the saved-data
// hook and a missing root or pool.
void TipTemplate(GameObject& g) {
    g.UseTransform<RectTransform>();
    g.AddComponent<CanvasGroup>();
    UIFactory::CreateText("txtInfo", g.transform(), "", {0, 0}, {700, 100});
    // Added last, so the canvas group and the txtInfo child already exist when the tip component
    // arrives.
    g.AddComponent<MsgTip>();
}

class TipTest : public EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        MakePools({{E_EasyPollType::UIMsgTip, TipTemplate}});
        canvas = UIFactory::CreateCanvas("cvs");
        top = UIFactory::CreateRect("effectTopRoot", canvas->transform(), {0, 300}, {1080, 400});
        // ShowMsg gives no tip without a root, so each test gets one on its own canvas.
        TipManager::I().trsRoot = top;
    }
    static float Alpha(MsgTip* tip) { return tip->gameObject()->GetComponent<CanvasGroup>()->alpha(); }
    // The local height is read, so 0 means the root's own position although the root sits at y =
    // 300.
    static float Y(MsgTip* tip) { return tip->transform()->localPosition().y; }
    Canvas* canvas = nullptr;
    RectTransform* top = nullptr;
};

TEST_F(TipTest, HoldsRisesFadesAndHidesOnTime) {
    MsgTip* tip = TipManager::I().ShowMsg("hello");
    ASSERT_NE(tip, nullptr);
    GameObject* go = tip->gameObject();
    EXPECT_EQ(go->transform()->parent(), top);
    EXPECT_TRUE(tip->isShow);
    EXPECT_TRUE(go->activeSelf());
    ASSERT_TRUE(tip->txtInfo);
    EXPECT_EQ(tip->txtInfo->text(), "hello");
    EXPECT_FLOAT_EQ(Y(tip), 0.f);
    EXPECT_FLOAT_EQ(Alpha(tip), 1.f);

    struct Step {
        // Seconds since ShowMsg, not since the previous step; the loop turns them into
        // differences, such as 0.85 - 0.45 = 0.40 to run.
        double at;
        float yMin, yMax;
        float alphaMin, alphaMax;
    };
    const Step steps[] = {
        {0.45, 0, 0, 1, 1},           // holding still
        {0.85, 40, 195, 1, 1},        // rising
        {1.25, 200, 200, 1, 1},       // risen
        {1.45, 200, 200, 1, 1},       // not fading yet
        {1.75, 200, 200, 0.05f, 0.95f},  // fading
    };
    double now = 0;
    // While the tip moves or fades the limits are wide, so the test proves that a change is under
    // way without fixing its curve; at rest the minimum and maximum are equal.
    for (const Step& s : steps) {
        RunFor(s.at - now);
        now = s.at;
        SCOPED_TRACE(s.at);
        EXPECT_GE(Y(tip), s.yMin - 1e-3f);
        EXPECT_LE(Y(tip), s.yMax + 1e-3f);
        EXPECT_GE(Alpha(tip), s.alphaMin - 1e-4f);
        EXPECT_LE(Alpha(tip), s.alphaMax + 1e-4f);
        EXPECT_TRUE(go->activeSelf());
    }
    // Together with the 0.04 s below, this pins the moment of hiding between 1.88 and 1.92
    // seconds.
    RunFor(1.88 - now);
    EXPECT_TRUE(go->activeSelf());
    EXPECT_GT(Alpha(tip), 0.f);  // hidden before the fade is quite done
    RunFor(0.04);
    EXPECT_FALSE(go->activeSelf());
    EXPECT_FALSE(tip->isShow);
    // Back in its pool, so tips do not pile up under the root.
    EXPECT_TRUE(Pool(E_EasyPollType::UIMsgTip)->IsFree(go));
    EXPECT_EQ(top->childCount(), 0);
}

TEST_F(TipTest, ASecondMessageWhileShowingIsIgnored) {
    MsgTip* tip = TipManager::I().ShowMsg("first");
    RunFor(0.6);
    const float y = Y(tip);
    // Calls the tip directly, past the manager, because the manager would hand out another tip
    // while this one shows.
    tip->Msg("second");
    EXPECT_EQ(tip->txtInfo->text(), "first");
    RunFor(1.35);  // 1.95 s: the first message's timeline still decides
    EXPECT_FALSE(tip->gameObject()->activeSelf());
    // The tip went on rising after the second call, so the first timeline was neither stopped nor
    // restarted.
    EXPECT_GT(Y(tip), y);

    // Through the manager a second message takes another tip; both show at once.
    MsgTip* a = TipManager::I().ShowMsg("a");
    MsgTip* b = TipManager::I().ShowMsg("b");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(top->childCount(), 2);
}

TEST_F(TipTest, AReusedTipIsNotFadedByItsLastFadesTail) {
    MsgTip* tip = TipManager::I().ShowMsg("one");
    RunFor(1.92);  // hidden; its fade still has a little to run
    ASSERT_FALSE(tip->isShow);
    MsgTip* again = TipManager::I().ShowMsg("two");
    // The case needs the very same object back from the pool, since a different tip could not
    // carry a leftover fade.
    ASSERT_EQ(again, tip);
    // 0.3 s lies within the hold, when a new tip stands at height 0 with full alpha; a fade still
    // running from the first use would have lowered the alpha.
    RunFor(0.3);
    EXPECT_FLOAT_EQ(Alpha(again), 1.f);
    EXPECT_FLOAT_EQ(Y(again), 0.f);
}

TEST_F(TipTest, AnEmptyPropShowsTheTipThroughTheSavedDataHook) {
    TipManager::Connect();
    // The language is fixed because the tip's text is compared word for word below.
    Lang::I().SetLanguage(Lang::kChinese);
    // The call has two effects here: it answers that no knife can be used, and through the
    // connected hook it puts a tip under the root.
    EXPECT_FALSE(DataManager::I().IsCanUseProp(E_PropType::Knife));
    ASSERT_EQ(top->childCount(), 1);
    auto* tip = top->GetChild(0)->gameObject()->GetComponent<MsgTip>();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->isShow);
    EXPECT_EQ(tip->txtInfo->text(), "道具次数已用完，明日刷新");
}

TEST_F(TipTest, MissingRootOrPoolIsLoggedNotShown) {
    LogCapture log;
    TipManager::I().trsRoot.Reset();
    // The warning carries the message text, so a tip that could not be shown can still be found in
    // the log.
    EXPECT_EQ(TipManager::I().ShowMsg("lost"), nullptr);
    EXPECT_TRUE(log.Contains("lost", LogLevel::Warning));
    // The root is put back first, so that the missing pool is the only reason left for the next
    // failure.
    TipManager::I().trsRoot = top;
    EasyPoolMgr::I.Reset();
    EXPECT_EQ(TipManager::I().ShowMsg("no pool"), nullptr);
    EXPECT_TRUE(log.Contains("no UIMsgTip", LogLevel::Warning));
}

}  // namespace
