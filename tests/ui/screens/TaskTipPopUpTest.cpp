// The task tip popup on the shipped game scene: slots per task, the icon flight onto the cup
// counters with its timing, counters hidden until their icon lands, no task, and a reopening.
#include "ui/screens/ScreenTestSupport.h"
#include "engine/ui/Text.h"
#include "game/level/UICupItem.h"
#include "ui/framework/UIPopAnimate.h"
#include "ui/screens/UITaskItem.h"

namespace {

using namespace screentest;

class TaskTipPopUpTest : public ScreenTest {
protected:
    // Lets the level's own popup finish, then sets the tasks and opens the popup again.
    UITaskTipPopUp* Reopen(const std::string& tasks) {
        SkipTaskTip();
        GameCtrl& game = GameCtrl::I();
        game.taskInfo.clear();
        if (!tasks.empty()) game.GenerateTaskInfo(tasks);
        game.InitAllCups();
        auto* tip = UIManager::Instance->GetWindow<UITaskTipPopUp>(true);
        tip->Open();
        return tip;
    }
    Transform* Slot(UITaskTipPopUp* tip, int k) { return tip->trsTaskRoot->transform()->GetChild(k); }
    UICupItem* Counter(int i) {
        return NodeRecordCtrl::I().uiCupRoot->transform()->GetChild(i)->gameObject()->GetComponent<UICupItem>();
    }
    static bool CounterShown(UICupItem* c) { return c->uIAtlasFrame->gameObject()->activeSelf(); }
    // The time from now at which the popup's object goes inactive (its out-animation ended).
    double ClosedAfter(UITaskTipPopUp* tip, double limit) {
        const double t0 = Time::time();
        while (tip->gameObject()->activeSelf() && Time::time() - t0 < limit) Frames(1);
        return Time::time() - t0;
    }
};

TEST_F(TaskTipPopUpTest, ThreeTasksFillThreeSlotsAndFlyOneAfterAnother) {
    UITaskTipPopUp* tip = Reopen("1_10,101_12,203_5");
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(Slot(tip, k)->gameObject()->activeSelf()) << k;
    auto* item = Slot(tip, 1)->gameObject()->GetComponent<UITaskItem>();
    EXPECT_EQ(item->txtFruitNum->text(), "x12");
    EXPECT_EQ(item->uIAtlasFrame->index(), 101);
    // Counters are hidden from the moment their icon leaves (1.0, 1.5, 2.0 s) until it lands 1.2 s later.
    struct Span { double hidden = -1, shown = -1; };
    std::vector<Span> spans(3);
    for (int k = 0; k < 3; ++k) EXPECT_FALSE(CounterShown(Counter(k)));
    const double t0 = Time::time();
    std::vector<bool> iconGone(3, false);
    while (Time::time() - t0 < 3.4) {
        Frames(1);
        const double t = Time::time() - t0;
        for (int k = 0; k < 3; ++k) {
            const bool iconInSlot = Slot(tip, k)->gameObject()->GetComponent<UITaskItem>()->uIAtlasFrame->gameObject()->activeSelf();
            if (!iconInSlot && spans[k].hidden < 0) spans[k].hidden = t;
            if (spans[k].hidden >= 0 && spans[k].shown < 0 && CounterShown(Counter(k))) spans[k].shown = t;
        }
    }
    const double frame = 1.0 / 60 + 1e-6;
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(spans[k].hidden, 1.0 + 0.5 * k, frame) << k;
        EXPECT_NEAR(spans[k].shown, 2.2 + 0.5 * k, 2 * frame) << k;
        EXPECT_TRUE(CounterShown(Counter(k)));
    }
    EXPECT_FALSE(tip->gameObject()->activeSelf());
    // The flying copies are gone.
    for (Transform* c : NodeRecordCtrl::I().effectTopRoot->transform()->children())
        EXPECT_EQ(c->gameObject()->GetComponent<UIAtlasFrame>(), nullptr);
}

TEST_F(TaskTipPopUpTest, OneTaskShowsOneSlotAndClosesAfterOneAndAHalfSeconds) {
    UITaskTipPopUp* tip = Reopen("2_7");
    EXPECT_TRUE(Slot(tip, 0)->gameObject()->activeSelf());
    EXPECT_FALSE(Slot(tip, 1)->gameObject()->activeSelf());
    EXPECT_FALSE(Slot(tip, 2)->gameObject()->activeSelf());
    const float out = tip->gameObject()->GetComponent<UIPopAnimate>()->speedPopOut;
    EXPECT_NEAR(ClosedAfter(tip, 4), 1.5 + out, 0.05);
}

TEST_F(TaskTipPopUpTest, NoTaskShowsNoSlotAndClosesAfterOneSecond) {
    UITaskTipPopUp* tip = Reopen("");
    for (int k = 0; k < 3; ++k) EXPECT_FALSE(Slot(tip, k)->gameObject()->activeSelf());
    const float out = tip->gameObject()->GetComponent<UIPopAnimate>()->speedPopOut;
    EXPECT_NEAR(ClosedAfter(tip, 4), 1.0 + out, 0.05);
}

TEST_F(TaskTipPopUpTest, ReopeningShowsTheIconsTheLastFlightHid) {
    UITaskTipPopUp* tip = Reopen("1_10");
    RunFor(3);
    EXPECT_FALSE(Slot(tip, 0)->gameObject()->GetComponent<UITaskItem>()->uIAtlasFrame->gameObject()->activeSelf());
    tip = Reopen("3_4");
    EXPECT_TRUE(Slot(tip, 0)->gameObject()->GetComponent<UITaskItem>()->uIAtlasFrame->gameObject()->activeSelf());
    EXPECT_EQ(Slot(tip, 0)->gameObject()->GetComponent<UITaskItem>()->txtFruitNum->text(), "x4");
}

}  // namespace
