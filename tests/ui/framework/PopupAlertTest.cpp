// The dialog opener: its counts and log lines, the opening and closing motions, the touch lock,
// and "BackHome" once the last dialog has closed.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/framework/WindowTestSupport.h"
#include "services/GlobalEvents.h"

using namespace engine;
using VellEvents::GlobalEvent;
using VellEvents::GlobalEvents;

namespace {

// A global, since the listener is a plain function without captures; SetUp zeroes it for the next
// test.
int gBackHome = 0;
void OnBackHome() { ++gBackHome; }

class PopupAlertTest : public jjtest::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        gBackHome = 0;
        // Added after the base SetUp, so that the preparation done there cannot drop the listener.
        GlobalEvent::Addlistener(GlobalEvents::BackHome, &OnBackHome);
        manager = MakeManager([](GameObject* windows, UIManager&) { MakeWindow("UIGame", windows->transform()); });
    }
    // A dialog under the manager: "Bg" (backdrop image) then "Container" (canvas group) at scale 1.25.
    UIAlertOpen* MakeDialog(const std::string& name) {
        GameObject* root = MakeWindow(name, manager->transform());
        UIFactory::CreateImage("Bg", root->transform(), {0, 0}, {1080, 1920}, Color(0, 0, 0, 0.6f));
        RectTransform* box = UIFactory::CreateRect("Container", root->transform(), {0, 0}, {700, 500});
        box->gameObject()->AddComponent<CanvasGroup>();
        box->SetLocalScale(Vector3(1.25f));
        // Added last because the component looks for child 0 and child 1 as it is added; the
        // DlgBroken test sees the error at that very point.
        return root->AddComponent<UIAlertOpen>();
    }
    static float BoxScale(const UIAlertOpen* d) { return d->trsContainer->localScale().x; }
    static float BgAlpha(const UIAlertOpen* d) { return d->imgBg->alpha(); }
    UIManager* manager = nullptr;
};

// Follows one dialog through its opening: counts and log lines change within Open itself, the
// touch lock is released by about 0.27 s, and scale and alpha have settled by about 0.47 s. The
// container returns to the scale it was built with, not to 1.
TEST_F(PopupAlertTest, OpeningCountsLogsLocksAndGrowsTheContainerFromItsRecord) {
    UIAlertOpen* dlg = MakeDialog("DlgQuit");
    ASSERT_TRUE(dlg->imgBg);
    ASSERT_TRUE(dlg->trsContainer);
    ASSERT_TRUE(dlg->canvasGroup);
    LogCapture log;
    dlg->Open(0);
    EXPECT_EQ(manager->dialogNums, 1);  // UIGame and the dialog
    EXPECT_EQ(UIAlertOpen::mNavativeAdDialogNums, 1);
    EXPECT_EQ(log.Count("transform.name = DlgQuit", LogLevel::Info), 1);
    // The run of twos belongs to the log line for a dialog opened on top of another, so it must be
    // absent for the first.
    EXPECT_FALSE(log.Contains("22222222222222222222222"));
    EXPECT_TRUE(manager->mBlocker->activeSelf());
    EXPECT_EQ(dlg->mOpenType, 0);

    Frames(1);  // past the 0.001 s start delay
    // The motion starts at 0.8 * 1.25 = 1.0, so a scale of 1 here is the small pose and not the
    // rest pose.
    EXPECT_NEAR(BoxScale(dlg), 1.f, 1e-4f);  // 0.8 of the recorded 1.25
    EXPECT_NEAR(BgAlpha(dlg), 0.f, 1e-4f);
    RunFor(0.25);
    EXPECT_FALSE(manager->mBlocker->activeSelf());
    RunFor(0.2);
    EXPECT_NEAR(BoxScale(dlg), 1.25f, 1e-5f);
    EXPECT_NEAR(BgAlpha(dlg), 0.6f, 1e-5f);
    EXPECT_FLOAT_EQ(dlg->canvasGroup->alpha(), 1.f);

    // A second dialog over the first is told apart in the log.
    UIAlertOpen* second = MakeDialog("DlgShop");
    second->Open(0);
    // UIGame is not counted: two dialogs and one window give 2.
    EXPECT_EQ(manager->dialogNums, 2);
    EXPECT_EQ(log.Count("transform.name  22222222222222222222222 = DlgShop", LogLevel::Info), 1);
    EXPECT_EQ(UIAlertOpen::mNavativeAdDialogNums, 2);
}

// Type 1 leaves the container at 1.25 and the backdrop at 0.6 half a second later. With
// IsShowNativeAd off, neither Open nor Close touches the shared count.
TEST_F(PopupAlertTest, OnlyTypeZeroAnimatesAndDialogsWithoutNativeAdsAreNotCounted) {
    UIAlertOpen* dlg = MakeDialog("DlgTip");
    dlg->IsShowNativeAd = false;
    dlg->Open(1);
    EXPECT_EQ(dlg->mOpenType, 1);
    EXPECT_EQ(UIAlertOpen::mNavativeAdDialogNums, 0);
    RunFor(0.5);
    EXPECT_FLOAT_EQ(BoxScale(dlg), 1.25f);
    EXPECT_FLOAT_EQ(BgAlpha(dlg), 0.6f);
    dlg->Close();
    EXPECT_EQ(UIAlertOpen::mNavativeAdDialogNums, 0);
}

// Two dialogs are open so that the first close shows BackHome being held back and the second shows
// it being posted.
TEST_F(PopupAlertTest, ClosingTheLastDialogPostsBackHome) {
    UIAlertOpen* first = MakeDialog("DlgA");
    UIAlertOpen* second = MakeDialog("DlgB");
    first->Open(0);
    second->Open(0);
    RunFor(0.5);

    int calls = 0;
    // The callback runs when the closing motion ends, not when Close is called: it is still
    // pending after about 0.32 s and has run by 0.42 s. It also hides the dialog, which Close has
    // left active until then.
    second->Close([&] {
        ++calls;
        second->gameObject()->SetActive(false);
    });
    // The shared count drops at the call to Close, ahead of the motion.
    EXPECT_EQ(UIAlertOpen::mNavativeAdDialogNums, 1);
    EXPECT_TRUE(manager->mBlocker->activeSelf());
    Frames(1);
    // Shrinking in place, never hidden.
    EXPECT_TRUE(second->trsContainer->gameObject()->activeSelf());
    RunFor(0.3);  // in-back: a little outward first, then in
    EXPECT_LT(BoxScale(second), 1.25f);
    EXPECT_EQ(calls, 0);
    RunFor(0.1);
    EXPECT_EQ(calls, 1);
    // Closing ends at 0.8 * 1.25 = 1.0 again. The dialog vanishes through the alpha, not by
    // shrinking to nothing.
    EXPECT_NEAR(BoxScale(second), 1.f, 1e-5f);
    EXPECT_NEAR(BgAlpha(second), 0.f, 1e-5f);
    EXPECT_NEAR(second->canvasGroup->alpha(), 0.f, 1e-5f);
    EXPECT_EQ(manager->dialogNums, 1);
    // One dialog is still open, so nothing has been posted yet.
    EXPECT_EQ(gBackHome, 0);

    first->Close([&] { first->gameObject()->SetActive(false); });
    RunFor(0.4);
    EXPECT_EQ(manager->dialogNums, 0);
    EXPECT_EQ(gBackHome, 1);
    EXPECT_EQ(UIAlertOpen::mNavativeAdDialogNums, 0);
}

// A dialog lacking its children has nothing to animate, so Close runs its callback at once instead
// of after a motion.
TEST_F(PopupAlertTest, ADialogWithoutItsTwoChildrenIsReportedAndStaysSafe) {
    LogCapture log;
    GameObject* root = MakeWindow("DlgBroken", manager->transform());
    auto* dlg = root->AddComponent<UIAlertOpen>();
    EXPECT_TRUE(log.Contains("UIAlertOpen: DlgBroken needs a backdrop (child 0) and a container (child 1)",
                             LogLevel::Error));
    dlg->Open(0);
    int calls = 0;
    dlg->Close([&] { ++calls; });
    EXPECT_EQ(calls, 1);
    // Lets frames pass so that a motion started by mistake on the absent children would get to
    // run.
    RunFor(0.5);
}

}  // namespace
