// The level passed popup on the shipped game scene: stars by score at and around the stage
// thresholds, the star show's timeline, the count-up, and "btnNext" advancing once.
#include "ui/screens/ScreenTestSupport.h"
#include "engine/ui/Text.h"
#include "ui/screens/UIBhvAmn.h"

namespace {

using namespace screentest;

// Drives the level passed popup on the live game scene through the event that opens it in play.
// OpenPopup sets a score and dispatches that event, then each test steps the clock and reads the
// popup's objects, text and sounds. Game data and windows are shared singletons, so the score has
// to be set before the event goes out. The timing checks count from that moment, because no frame
// runs between opening and the first RunFor or Frames call.
class PassLvPopUpTest : public ScreenTest {
protected:
    UIPassLvPopUp* OpenPopup(int score) {
        SkipTaskTip();
        GameData::I().mScore = score;
        GlobalEvent::Dispatcher(GlobalEvents::UIPassLvPopUp_Show);
        auto* pop = UIManager::Instance->GetWindow<UIPassLvPopUp>(true);
        EXPECT_NE(pop, nullptr);
        return pop;
    }
};

TEST_F(PassLvPopUpTest, StarsByScoreAtAndAroundTheThresholds) {
    // Fixed stages keep the table below independent of the level's own data.
    GameData::I().scoreStage = {4000, 8000, 12000};
    // A threshold itself earns the higher count: 12000 gives 3 and 11999 gives 2. The lowest stage
    // takes nothing away, as scores under 4000, even 0, still give one star.
    const std::pair<int, int> cases[] = {{12000, 3}, {11999, 2}, {8000, 2}, {7999, 1}, {4000, 1}, {100, 1}, {0, 1}};
    for (auto [score, stars] : cases) EXPECT_EQ(UIPassLvPopUp::StarsForScore(score), stars) << score;
}

TEST_F(PassLvPopUpTest, OpeningShowsOneDecorationAndResetsTheBoard) {
    UIPassLvPopUp* pop = OpenPopup(9000);
    EXPECT_EQ(pop->scoreShowNum, 2);
    EXPECT_TRUE(pop->goTwoStarShow->activeSelf());
    EXPECT_FALSE(pop->goThreeStarShow->activeSelf());
    EXPECT_FALSE(pop->goOneStarShow->activeSelf());
    EXPECT_FALSE(pop->trsFireworkRoot->activeSelf());
    EXPECT_EQ(pop->txtScore->text(), "0");
    EXPECT_EQ(FruitItemCtrl::I().fruitNum, 0) << "the board is cleared under the popup";
    // Count-up: 0.5 s still, then 1 s up to the score reached, written as whole numbers.
    RunFor(0.45);
    EXPECT_EQ(pop->txtScore->text(), "0");
    // 1.0 s after opening, halfway through the count, so only bounds are checked.
    RunFor(0.55);
    const int mid = std::stoi(pop->txtScore->text());
    EXPECT_GT(mid, 0);
    EXPECT_LT(mid, 9000);
    RunFor(0.6);
    EXPECT_EQ(pop->txtScore->text(), "9000");
}

TEST_F(PassLvPopUpTest, StarShowTimelineForThreeStars) {
    UIPassLvPopUp* pop = OpenPopup(20000);
    const double t0 = Time::time();
    Transform* stars = pop->trsStarShowRoot->transform();
    // Stars sit at the even child indices 0, 2 and 4. Their animations are replaced before the
    // first star appears, so a known 0.4 s scale sets when "starOk" is due.
    for (int k = 0; k < 3; ++k) {
        auto* amn = stars->GetChild(2 * k)->gameObject()->GetComponent<UIBhvAmn>();
        amn->bhvItemArr = {{E_ActionType::Scale, false, {2, 2, 1}, {1, 1, 1}, E_UIBhvAmn::Join, 0.4f, 1}};
    }
    // -1 means not seen yet, so each time is taken once, and a step that never happens fails its
    // check below.
    std::vector<double> shown(3, -1), ripple(3, -1), starOk;
    double firework = -1;
    const std::size_t mark = Mark();
    std::size_t seen = mark;
    while (Time::time() - t0 < 2.3) {
        Frames(1);
        const double t = Time::time() - t0;
        for (int k = 0; k < 3; ++k) {
            if (shown[k] < 0 && stars->GetChild(2 * k)->gameObject()->activeSelf()) shown[k] = t;
            if (ripple[k] < 0 && pop->trsRippleRoot->transform()->GetChild(k)->gameObject()->activeSelf()) ripple[k] = t;
        }
        if (firework < 0 && pop->trsFireworkRoot->activeSelf()) firework = t;
        // Advancing seen by the number read stamps each sound once, with the frame it was first
        // noticed in.
        const auto sounds = SoundsSince(seen);
        for (const auto& s : sounds)
            if (s == "starOk") starOk.push_back(t);
        seen += sounds.size();
    }
    const double frame = 1.0 / 60 + 1e-6;
    for (int k = 0; k < 3; ++k) {
        // For the third star (k = 2): shown at 1.5 s, "starOk" at 1.9 s, ripple at 2.0 s.
        EXPECT_NEAR(shown[k], 0.5 + 0.5 * k, frame) << k;
        EXPECT_NEAR(ripple[k], 1.0 + 0.5 * k, 2 * frame) << k;
    }
    ASSERT_EQ(starOk.size(), 3u);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(starOk[k], 0.9 + 0.5 * k, 2 * frame) << k;
    EXPECT_NEAR(firework, 2.0, 2 * frame);
}

TEST_F(PassLvPopUpTest, OneStarShowsOnlyTheFirstStar) {
    UIPassLvPopUp* pop = OpenPopup(10);
    RunFor(2.5);
    Transform* stars = pop->trsStarShowRoot->transform();
    EXPECT_TRUE(stars->GetChild(0)->gameObject()->activeSelf());
    EXPECT_FALSE(stars->GetChild(2)->gameObject()->activeSelf());
    EXPECT_FALSE(stars->GetChild(4)->gameObject()->activeSelf());
    EXPECT_TRUE(pop->goOneStarShow->activeSelf());
    EXPECT_TRUE(pop->trsFireworkRoot->activeSelf());
}

TEST_F(PassLvPopUpTest, NextBeforeTheCountUpEndsAdvancesOnceAndStartsTheLevelAfterTheOutAnimation) {
    UIPassLvPopUp* pop = OpenPopup(5000);
    int starts = 0;
    // Added after opening, so only starts that follow the button are counted.
    GlobalEvent::Addlistener(GlobalEvents::Game_Start, VellEvents::GlobalDelegate<>::Keyed(this, "starts", [&] { ++starts; }));
    // 0.2 s into the count-up, which ends at 1.5 s.
    RunFor(0.7);
    GameObject* next = pop->transform()->Find("content/btnNext")->gameObject();
    const std::size_t mark = Mark();
    // A button of another name does nothing.
    pop->OnBtnClick(pop->transform()->Find("content/txtScore")->gameObject());
    EXPECT_EQ(GameData::I().lv, 0);
    Click(next);
    // No frame runs between the clicks, so the second arrives before the out animation can hide
    // the popup.
    Click(next);
    EXPECT_EQ(GameData::I().lv, 1);
    EXPECT_EQ(SoundsSince(mark).front(), "click");
    // The level number rises at the click, but Game_Start waits for the out animation.
    EXPECT_EQ(starts, 0);
    RunFor(0.6);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(GameData::I().lv, 1);
    EXPECT_FALSE(pop->gameObject()->activeSelf());
    // The next level has begun with its task tip.
    EXPECT_FALSE(GameCtrl::I().isTaskComplete);
    EXPECT_TRUE(UIManager::Instance->IsWindowOpen<UITaskTipPopUp>());
    EXPECT_EQ(GameCtrl::I().GetTaskInfoByIndex(0), S_TaskInfo(2, 14, 0));
}

}  // namespace
