// The companion app headless: its table loading, tab bar, entry grids, lists, quiz and user panel.
#include <filesystem>

#include "CompanionTestSupport.h"
#include "companion/AanswerItem.h"
#include "companion/CellDetail.h"
#include "companion/CellHome.h"
#include "companion/CellRecommend.h"
#include "companion/CellTab.h"
#include "companion/UIDati.h"
#include "companion/UIHome.h"
#include "companion/UIPanelHome.h"
#include "companion/UIPanelRecommend.h"
#include "companion/UIPanelUser.h"
#include "companion/UIRecommend.h"
#include "companion/UIShowDetails.h"
#include "companion/UIShowRecommendDetail.h"
#include "companion/UIShowSignDetail.h"
#include "companion/UITabGroup.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Prefs.h"
#include "support/TempAssets.h"

using namespace engine;
using namespace Empty;

namespace {

using namespace companiontest;

// Runs the app's scene headless and checks what its windows show after button handlers are
// invoked. A test either loads the shipped tables with Load, or puts its own rows into
// EpConfigManager through LoadWith, which marks them as loaded before the scene starts. Clicks
// skip hit testing and call onClick directly, and Frames or RunFor then lets windows, tweens and
// delays move on before the next check. The tables, the theme colour id and the manager are static
// state, so a test that needs a second start calls Forget first.
constexpr const char* kTypeCsv =
    "id,type,typeId,name,description\nint,string,int,string,string\n"
    "0,A,101,a1,first\n1,B,201,b1,second\n";
// In both tables the first row names the columns and the second gives their types, so data begin
// at the third. kTypeCsv therefore holds two rows and this table one, with id 0.
constexpr const char* kQuizCsv = "id,description,rightAnswer,wrongAnswer\nint,string,string,string\n0,q,r,w\n";

TEST_F(CompanionTest, TablesLoadOnceFromTheSettingsAssetOrTheComponentsOwnList) {
    {
        // The shipped settings asset names the shipped tables.
        LogCapture log;
        Load();
        // The number counts type rows without the questions: here 54 beside 25 questions, and
        // further down 2 for a type table of two rows and a quiz table of one.
        EXPECT_EQ(log.Count("Load Config Succeed!54"), 1);
        EXPECT_FALSE(log.Contains("no config/EpConfigManagerSettings"));
        EXPECT_EQ(EpConfigManager::epCSVQuesionList.size(), 25u);
        ASSERT_NE(EpConfigManager::GetTypeData(48), nullptr);
        EXPECT_EQ(EpConfigManager::GetTypeData(48)->name, "早餐搭配");
        // 54 and 25 are also the row counts, so each lookup asks for the first id past the end and
        // must give null.
        EXPECT_EQ(EpConfigManager::GetTypeData(54), nullptr);
        EXPECT_EQ(EpConfigManager::GetCSVQuesion(25), nullptr);
        EpConfigManager::Instance()->Init();
        EXPECT_EQ(log.Count("Load Config Succeed!54"), 1) << "a second Init loads again";
    }
    Forget();
    TempAssets assets;
    assets.Write("own/CSVTypeData.csv", kTypeCsv);
    assets.Write("own/CSVQuesion.csv", kQuizCsv);
    LogCapture log;
    auto* go = GameObject::Create("config");
    // The object is inactive while the component is added, so it cannot wake before csvList is
    // filled. Waking it earlier would run the load on an empty list.
    go->SetActive(false);
    auto* m = go->AddComponent<EpConfigManager>();
    // The empty asset at the end stands for an unfilled slot in the list. The load must pass over
    // it and still report 2.
    m->csvList = {*LoadTextAsset("own/CSVTypeData"), *LoadTextAsset("own/CSVQuesion"), TextAsset{}};
    go->SetActive(true);  // wakes: AutoLoad
    EXPECT_EQ(log.Count("Load Config Succeed!2"), 1);
    EXPECT_EQ(EpGameManager::TabNames(), (std::vector<std::string>{"A", "B"}));
    ASSERT_NE(EpConfigManager::GetCSVQuesion(0), nullptr);
    EXPECT_EQ(EpConfigManager::GetCSVQuesion(0)->rightAnswer, "r");
}

TEST_F(CompanionTest, ThemeColourFollowsColorId) {
    // Ids 0 to 4 have an entry here; 7 and -1 lie outside that range and fall back to the colour
    // of id 1.
    const std::vector<std::pair<int, const char*>> cases = {{0, "E7665FFF"}, {1, "FE9160FF"}, {2, "FF5D7DFF"},
                                                            {3, "EF5975FF"}, {4, "E77887FF"}, {7, "FE9160FF"},
                                                            {-1, "FE9160FF"}};
    for (const auto& [id, hex] : cases) {
        URLConfig::colorId = id;
        EXPECT_EQ(VellUtils::ColorExtend::ToHex(EpGameManager::ChangeColor()), hex) << "colorId " << id;
    }
}

TEST_F(CompanionTest, TabNamesInFirstOrderAndTheLastTabIsLeftAlone) {
    // Type A comes back in the third row and must not add a second tab, so four rows give three
    // names in the order they first appear.
    LoadWith({Row(0, "A", 101, "a1"), Row(1, "B", 201, "b1"), Row(2, "A", 102, "a2"), Row(3, "C", 301, "c1")});
    EXPECT_EQ(EpGameManager::TabNames(), (std::vector<std::string>{"A", "B", "C"}));
    const auto cells = Find<UITabGroup>()->gameObject()->GetComponentsInChildren<CellTab>(true);
    // The scene has four tab cells whatever the tables hold. The names fill them from the left,
    // and the last one keeps the text it was built with.
    ASSERT_EQ(cells.size(), 4u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(cells[static_cast<std::size_t>(i)]->text0->text(), std::string(1, static_cast<char>('A' + i)));
    EXPECT_EQ(cells[3]->text0->text(), "我的");
    EXPECT_TRUE(cells[3]->gameObject()->activeSelf());

    // Two names for four cells: the third is hidden, the fourth still untouched.
    Forget();
    // SetUp registered the content before Forget reset the engine, so it is registered again
    // before the next scene load.
    content::RegisterCompanionContent();
    LoadWith({Row(0, "A", 101, "a1"), Row(1, "B", 201, "b1")});
    // The cells are looked up again because the earlier pointers belong to the scene that was
    // there before Forget.
    const auto two = Find<UITabGroup>()->gameObject()->GetComponentsInChildren<CellTab>(true);
    EXPECT_FALSE(two[2]->gameObject()->activeSelf());
    EXPECT_TRUE(two[3]->gameObject()->activeSelf());
    EXPECT_EQ(two[3]->text0->text(), "我的");
}

TEST_F(CompanionTest, TabsSwitchPanelsAndTheSelectedTabIsPaintedAndPunched) {
    // Set before the scene loads, so that the home window comes up in the colour of id 2,
    // FF5D7DFF.
    URLConfig::colorId = 2;
    Load();
    UIHome* home = Find<UIHome>();
    EXPECT_EQ(home->title->text(), "Orvello");
    // The app's own manager: its windows by name, its blocker, and the game's slot left alone.
    EXPECT_EQ(M().GetWindowByName("UIHome"), home->gameObject());
    EXPECT_EQ(M().GetWindowByName("UIPanelHome"), nullptr) << "only direct children are windows";
    ASSERT_TRUE(M().mBlocker);
    EXPECT_EQ(M().mBlocker->name(), "[Blocker]");
    EXPECT_FALSE(M().mBlocker->activeSelf());
    EXPECT_FALSE(UIManager::Instance);
    EXPECT_EQ(VellUtils::ColorExtend::ToHex(home->topImage->color()), "FF5D7DFF");
    // The green channel as a fraction: 0x5D is 93, and 93 / 255 is about 0.365.
    EXPECT_FLOAT_EQ(home->color_g, 0x5D / 255.f);
    const auto cells = Find<UITabGroup>()->gameObject()->GetComponentsInChildren<CellTab>(true);
    const char* panels[] = {"UIPanelHome", "UIPanelTheme", "UIPanelRecommend", "UIPanelUser"};
    for (int i = 0; i < 4; ++i) {
        Click(cells[static_cast<std::size_t>(i)]->gameObject());
        // Three frames are enough for the panel to change but not for the punch to end, so the
        // scale check below sees the text in mid-animation.
        Frames(3);
        ASSERT_NE(home->panelRoot->GetActiveChild(), nullptr);
        EXPECT_EQ(home->panelRoot->GetActiveChild()->name(), panels[i]);
        EXPECT_EQ(cells[static_cast<std::size_t>(i)]->switchChild->index(), 1);
        EXPECT_EQ(VellUtils::ColorExtend::ToHex(cells[static_cast<std::size_t>(i)]->bar1->color()), "FF5D7DFF");
        EXPECT_NE(cells[static_cast<std::size_t>(i)]->text1->transform()->localScale().x, 1.f) << "no punch on tab " << i;
        // Look 1 marks the selected tab and 0 the others, so each click must also put the
        // previously selected tab back.
        for (int k = 0; k < 4; ++k)
            if (k != i) {
                EXPECT_EQ(cells[static_cast<std::size_t>(k)]->switchChild->index(), 0);
            }
    }
    // By now the last punch has run out, and the text must be back at exactly its normal size.
    RunFor(0.6);
    EXPECT_FLOAT_EQ(cells[3]->text1->transform()->localScale().x, 1.f);
    // The recommend panel's texts come from the manager.
    EXPECT_EQ(Find<UIPanelRecommend>()->recommendDatiTips->text(), "果汁小问答");
}

TEST_F(CompanionTest, EntryGridGivesOneCellPerNameAndNoCellToACodeWithoutAPlace) {
    LogCapture log;
    // Tab A has five rows but four names, since apple appears twice; juice belongs to tab B and
    // stays out. Codes 101 and 102 get a cell, while 100 and 109 have no place and are logged
    // instead, which leaves two cells for four names.
    LoadWith({Row(0, "A", 101, "apple"), Row(1, "A", 101, "apple"), Row(2, "A", 102, "pear"), Row(3, "A", 100, "zero"),
              Row(4, "A", 109, "far"), Row(5, "B", 201, "juice")});
    UIPanelHome* panel = Find<UIPanelHome>();
    EXPECT_EQ(panel->ImageNames, (std::vector<std::string>{"apple", "pear", "zero", "far"}));
    const auto cells = panel->conent->gameObject()->GetComponentsInChildren<CellHome>(true);
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0]->nameText->text(), "apple");
    EXPECT_EQ(cells[1]->curImdex, 102);
    EXPECT_TRUE(log.Contains("entry code 100"));
    EXPECT_TRUE(log.Contains("entry code 109"));
    EXPECT_FALSE(log.Contains("", LogLevel::Error));
    // A cell's tap reaches the panel and opens the entry's rows under its name.
    Click(cells[0]->gameObject());
    Frames(1);
    ASSERT_TRUE(M().IsWindowOpen<UIShowDetails>());
    EXPECT_EQ(M().GetWindow<UIShowDetails>(true)->title->text(), "apple");
    // Shown again, the panel fills the cells it has.
    Click(Find<UITabGroup>()->gameObject()->GetComponentsInChildren<CellTab>(true)[1]->gameObject());
    Click(Find<UITabGroup>()->gameObject()->GetComponentsInChildren<CellTab>(true)[0]->gameObject());
    Frames(2);
    // A second showing that created cells anew would give 4 here, and one that appended to the old
    // names would give 8 below.
    EXPECT_EQ(panel->conent->gameObject()->GetComponentsInChildren<CellHome>(true).size(), 2u);
    EXPECT_EQ(panel->ImageNames.size(), 4u);
}

TEST_F(CompanionTest, ShippedCatalogueFillsBothGridsWithPicturesAndTheDetailsListRowsOfOneCode) {
    Load();
    // UIPanelTheme derives from UIPanelHome, so this search matches both kinds of panel; the fruit
    // panel is the first one found.
    UIPanelHome* fruits = Find<UIPanelHome>();
    const auto cells = fruits->conent->gameObject()->GetComponentsInChildren<CellHome>(true);
    ASSERT_EQ(cells.size(), 16u);
    for (CellHome* c : cells) EXPECT_NE(c->bg->sprite, nullptr) << c->nameText->text();
    Click(Find<UITabGroup>()->gameObject()->GetComponentsInChildren<CellTab>(true)[1]->gameObject());
    Frames(2);
    UIPanelTheme* juices = nullptr;
    // The juice panel is picked out of all home panels by its dynamic type, inactive ones
    // included.
    for (UIPanelHome* p : Find<UIHome>()->gameObject()->GetComponentsInChildren<UIPanelHome>(true))
        if (auto* t = dynamic_cast<UIPanelTheme*>(p)) juices = t;
    ASSERT_NE(juices, nullptr);
    const auto juiceCells = juices->conent->gameObject()->GetComponentsInChildren<CellHome>(true);
    ASSERT_EQ(juiceCells.size(), 8u);
    EXPECT_TRUE(juiceCells[0]->isTheme);
    EXPECT_EQ(juiceCells[0]->bg->sprite, M().iconTheme[0]);

    // The kiwi's two rows, by their ids, and one row's full text.
    Click(juiceCells[5]->gameObject());
    Frames(2);
    UIShowDetails* details = M().GetWindow<UIShowDetails>(true);
    EXPECT_EQ(details->title->text(), "猕猴桃青柠汁");
    EXPECT_EQ(details->scrollRect->totalCount, 2);
    const auto& rows = details->scrollRect->activeCells();
    ASSERT_EQ(rows.size(), 2u);
    CellDetail* second = rows.at(1)->GetComponent<CellDetail>();
    // The ids fit two rows per entry: the juices start at 32, so the second row of cell 5 is 32 +
    // 5 * 2 + 1 = 43.
    EXPECT_EQ(second->curDeatial, EpConfigManager::GetTypeData(43)->description);
    Click(second->gameObject());
    Frames(1);
    UIShowSignDetail* sign = M().GetWindow<UIShowSignDetail>(true);
    EXPECT_EQ(sign->title->text(), "猕猴桃青柠汁");
    EXPECT_EQ(sign->deatial->text(), EpConfigManager::GetTypeData(43)->description);
    Click(Child(sign, "content/btnClose"));
    RunFor(0.5);
    EXPECT_FALSE(sign->gameObject()->activeSelf());

    // Closed and opened for another entry, the same list shows that entry's rows only.
    Click(Child(details, "content/btnClose"));
    RunFor(0.5);
    EXPECT_FALSE(details->gameObject()->activeSelf());
    Click(juiceCells[0]->gameObject());
    Frames(2);
    // The window is hidden on closing and reused, so the same object comes back and its title and
    // rows must be replaced.
    EXPECT_EQ(M().GetWindow<UIShowDetails>(true), details);
    EXPECT_EQ(details->title->text(), "鲜榨橙汁");
    ASSERT_EQ(details->scrollRect->activeCells().size(), 2u);
    EXPECT_EQ(details->scrollRect->activeCells().at(0)->GetComponent<CellDetail>()->curDeatial,
              EpConfigManager::GetTypeData(32)->description);
}

TEST_F(CompanionTest, RecommendationsOpenTheirGridAndOneRecommendation) {
    Load();
    Click(Find<UITabGroup>()->gameObject()->GetComponentsInChildren<CellTab>(true)[2]->gameObject());
    Frames(2);
    Click(Child(Find<UIPanelRecommend>(), "btnOther"));
    Frames(2);
    UIRecommend* rec = M().GetWindow<UIRecommend>(true);
    EXPECT_EQ(rec->title->text(), "生活推荐");
    const auto cells = rec->conent->gameObject()->GetComponentsInChildren<CellRecommend>(true);
    ASSERT_EQ(cells.size(), 6u);
    Click(cells[2]->gameObject());
    Frames(1);
    UIShowRecommendDetail* d = M().GetWindow<UIShowRecommendDetail>(true);
    EXPECT_EQ(d->typeName->text(), "夏日解暑");
    EXPECT_EQ(d->title->text(), "生活推荐");
    // The recommendations start at id 48, so cell 2 shows row 50 and takes the icon at index 2.
    EXPECT_EQ(d->deatial->text(), EpConfigManager::GetTypeData(50)->description);
    EXPECT_EQ(d->typeIcon->sprite, M().iconRecommend[2]);

    // Opened again, the grid fills the cells it has.
    Click(Child(d, "content/btnClose"));
    Click(Child(rec, "content/btnClose"));
    // One wait covers both closing windows, as they were closed in the same frame.
    RunFor(0.5);
    EXPECT_FALSE(rec->gameObject()->activeSelf());
    Click(Child(Find<UIPanelRecommend>(), "btnOther"));
    Frames(2);
    EXPECT_EQ(M().GetWindow<UIRecommend>(true), rec);
    EXPECT_EQ(rec->conent->gameObject()->GetComponentsInChildren<CellRecommend>(true).size(), 6u);
    EXPECT_EQ(rec->ImageNames.size(), 6u);
}

class QuizTest : public CompanionTest {
protected:
    // Opens the quiz on n generated questions with the texts Q0, right0, wrong0 and so on, so a
    // check can tell which question and which answer is shown. Find also searches inactive
    // objects, so the recommendations panel is reached whether or not it is showing.
    UIDati* Open(int questions) {
        LoadWith({Row(0, "A", 101, "a")}, Questions(questions));
        Click(Find<UITabGroup>()->gameObject()->GetComponentsInChildren<CellTab>(true)[1]->gameObject());
        Frames(1);
        // One catalogue tab: the recommendations panel is reached by its own button name.
        Find<UIPanelRecommend>()->OnButtonDown("btnDati");
        Frames(1);
        return M().GetWindow<UIDati>(true);
    }
    // Gives the look shown on answer i, or -1 while its background is hidden, as it is before an
    // answer is pressed.
    static int Look(UIDati* q, int i) {
        AanswerItem* item = q->answerItemList[static_cast<std::size_t>(i)].Get();
        return item->swichBg->gameObject()->activeSelf() ? item->swichBg->index() : -1;
    }
};

TEST_F(QuizTest, TheRightAnswerLandsOnAOrBByTheCoinFlip) {
    // Tries up to twelve seeds and stops once the right answer has been on both sides. The texts
    // are checked for each seed, so a swap of text without a matching rightIndex fails too.
    bool sawA = false, sawB = false;
    UIDati* q = Open(3);
    for (int seed = 0; seed < 12 && !(sawA && sawB); ++seed) {
        // The seed has to be set before Refresh, which draws the side for the right answer.
        VellUtils::MyRandom::SetSeed(static_cast<std::uint64_t>(seed));
        q->Refresh();
        const std::string right = q->levelDataByCsv.rightAnswer;
        const bool onA = q->rightIndex == 0;
        (onA ? sawA : sawB) = true;
        EXPECT_EQ((onA ? q->answerAText : q->answerBText)->text(), right);
        EXPECT_EQ((onA ? q->answerBText : q->answerAText)->text(), q->levelDataByCsv.wrongAnswer);
    }
    EXPECT_TRUE(sawA && sawB);
}

TEST_F(QuizTest, WrongPressShowsBothLooksRightPressOneAndTheNumbersWrapAfterTheLast) {
    UIDati* q = Open(3);
    EXPECT_EQ(q->questionCount->text(), "第1题");
    EXPECT_EQ(q->question->text(), "Q0");
    // The answers slide in from their start points to their places in 0.6 s.
    EXPECT_NE(q->answerItemList[0]->transform()->localPosition(), q->v3List[0]);
    RunFor(0.65);
    EXPECT_EQ(q->answerItemList[0]->transform()->localPosition(), q->v3List[0]);
    EXPECT_EQ(Look(q, 0), -1);

    // The answers have the indices 0 and 1, so 1 - rightIndex is the other one: with the right
    // answer on 1, the wrong one is 0.
    const int wrong = 1 - q->rightIndex;
    q->ClickAnswerBtn(wrong);
    EXPECT_EQ(Look(q, wrong), AanswerItem::kWrongLook);
    EXPECT_EQ(Look(q, q->rightIndex), AanswerItem::kRightLook);
    // The index moves on when an answer is given, not when the next question appears. The window
    // still shows question 0 at this point.
    EXPECT_EQ(q->curIndex, 1);
    // Answered: a second press counts nothing, and "下一题" is offered.
    q->ClickAnswerBtn(q->rightIndex);
    EXPECT_EQ(q->curIndex, 1);
    EXPECT_EQ(Look(q, wrong), AanswerItem::kWrongLook);
    ASSERT_TRUE(q->btnNext->activeSelf());
    Click(q->btnNext.Get());
    EXPECT_EQ(q->questionCount->text(), "第1题") << "the next question waits 0.5 s";
    RunFor(0.55);
    // The label is the index plus one, so index 1 reads as question 2. Both looks must be cleared
    // for the new question.
    EXPECT_EQ(q->questionCount->text(), "第2题");
    EXPECT_EQ(Look(q, 0), -1);
    EXPECT_EQ(Look(q, 1), -1);

    // Read again because each new question places its right answer anew.
    const int right = q->rightIndex;
    q->ClickAnswerBtn(right);
    EXPECT_EQ(Look(q, right), AanswerItem::kRightLook);
    // A right press marks the pressed answer alone, unlike a wrong press, which also reveals the
    // right one.
    EXPECT_EQ(Look(q, 1 - right), -1);
    q->DoNext();
    RunFor(0.55);
    q->ClickAnswerBtn(0);
    // Three questions have the indices 0 to 2, so 3 is one past the last. The next Refresh must go
    // back to question 0 instead of reading beyond the list.
    EXPECT_EQ(q->curIndex, 3);
    q->Refresh();
    EXPECT_EQ(q->questionCount->text(), "第1题");
    EXPECT_EQ(q->question->text(), "Q0");
}

TEST_F(CompanionTest, UserPanelOpensTheDocumentsAndExitStoresTheLoggedOutState) {
    // The process id keeps test processes running side by side out of each other's saved data, and
    // the removal below clears leftovers from an earlier run.
    const auto dir = std::filesystem::temp_directory_path() / ("orvello-user-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(Prefs::Open(dir));
    // Stored as 1 first, so that the 0 read at the end can only come from the exit button.
    Prefs::SetInt(UIPanelUser::kLoginStateKey, 1);
    std::vector<std::string> opened;
    // The launcher records the address instead of opening a browser. It holds opened by reference,
    // so it must not be called after this test's body has ended.
    Application::SetUrlLauncher([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    Load();
    Click(Find<UITabGroup>()->gameObject()->GetComponentsInChildren<CellTab>(true)[3]->gameObject());
    Frames(1);
    auto* user = Find<UIPanelUser>();
    LogCapture log;
    // The first two buttons open a document each. The third opens none and logs one message, which
    // is why three clicks leave two addresses.
    for (const char* b : {"btnAgreement", "btnPrivacy", "suggestBtn"}) Click(Child(user, b));
    EXPECT_EQ(opened, (std::vector<std::string>{URLConfig::userAgreement, URLConfig::userPrivacy}));
    EXPECT_EQ(log.Count("功能未开发"), 1);
    EXPECT_FALSE(Application::IsQuitRequested());
    Click(Child(user, "btnExit"));
    EXPECT_TRUE(Application::IsQuitRequested());
    // The exit itself must have saved the change; this is checked before Close, so that closing
    // cannot hide a missing save.
    EXPECT_FALSE(Prefs::HasUnsavedChanges());
    Prefs::Close();
    // Reopening the folder reads the value back from disk. The default of -1 tells a missing key
    // apart from a stored 0.
    ASSERT_TRUE(Prefs::Open(dir));
    EXPECT_EQ(Prefs::GetInt(UIPanelUser::kLoginStateKey, -1), 0);
    Prefs::Close();
    Application::Reset();
    std::filesystem::remove_all(dir);
}

}  // namespace
