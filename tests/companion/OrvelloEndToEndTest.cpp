// The companion app in a real window (run under Xvfb), used only through mouse events pushed
// into SDL's queue at the window points of its tabs, cells, rows and buttons: every tab, an
// entry's list and one row's full text, three quiz answers (the first wrong on purpose), the
// user panel. Screenshots of the home window, a details list and the quiz showing both looks are
// written under <build>/screenshots/ for a person to look at.
#include <SDL.h>

#include <filesystem>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "CompanionTestSupport.h"
#include "companion/CellDetail.h"
#include "companion/CellHome.h"
#include "companion/CellTab.h"
#include "companion/UIDati.h"
#include "companion/UIHome.h"
#include "companion/UIPanelHome.h"
#include "companion/UIPanelRecommend.h"
#include "companion/UIPanelUser.h"
#include "companion/UIShowDetails.h"
#include "companion/UIShowSignDetail.h"
#include "companion/UITabGroup.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"

using namespace engine;
using namespace Empty;

namespace {

using namespace companiontest;

class OrvelloEndToEnd : public CompanionTest {
protected:
    void SetUp() override {
        CompanionTest::SetUp();
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under xvfb-run)";
        dir = std::filesystem::temp_directory_path() / ("orvello-e2e-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        ASSERT_TRUE(Prefs::Open(dir));
        VellUtils::MyRandom::SetSeed(11);
#if defined(__SANITIZE_ADDRESS__)
        __lsan_disable();
#endif
        WindowOptions opts = content::CompanionWindowOptions();
        opts.vsync = false;
        opts.highDpi = false;
        if (!RenderSystem::Get().OpenWindow(opts)) GTEST_SKIP() << "no window could be opened";
        E().System<InputSystem>();
        Application::SetUrlLauncher([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        Load();
        shots = std::filesystem::current_path() / "screenshots";
        std::filesystem::create_directories(shots);
    }
    void TearDown() override {
        CompanionTest::TearDown();
#if defined(__SANITIZE_ADDRESS__)
        if (std::getenv("DISPLAY")) __lsan_enable();
#endif
        Prefs::Close();
        Application::Reset();
        std::filesystem::remove_all(dir);
    }

    // A move there, the press and the release go into the queue together and are read in one
    // frame: other tests' windows and pointer warps on a shared display make real motion events,
    // which then come after the click instead of between its press and release.
    void ClickWindowPoint(Vector2 p) {
        SDL_Window* w = RenderSystem::Get().window()->sdl();
        const auto x = static_cast<Sint32>(p.x), y = static_cast<Sint32>(p.y);
        SDL_Event move{};
        move.type = SDL_MOUSEMOTION;
        move.motion.windowID = SDL_GetWindowID(w);
        move.motion.x = x;
        move.motion.y = y;
        SDL_PushEvent(&move);
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.windowID = SDL_GetWindowID(w);
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = x;
            e.button.y = y;
            SDL_PushEvent(&e);
        }
        Frames(2);
    }
    // The window point (y down) of an object's centre on the camera-mode canvas.
    void ClickObject(const GameObject* go) {
        ASSERT_NE(go, nullptr);
        const Vector3 s = Camera::main()->WorldToScreenPoint(go->transform()->position());
        int h = 0;
        SDL_GetWindowSize(RenderSystem::Get().window()->sdl(), nullptr, &h);
        ClickWindowPoint({s.x, static_cast<float>(h) - s.y});
    }
    void ClickTab(int i) {
        ClickObject(Find<UITabGroup>()->gameObject()->GetComponentsInChildren<CellTab>(true)[static_cast<std::size_t>(i)]->gameObject());
        RunFor(0.3);
    }
    void Shot(const char* name) {
        const std::string file = (shots / name).string();
        RenderSystem::Get().RequestScreenshot(file);
        Frames(1);
        EXPECT_EQ(RenderSystem::Get().lastScreenshot(), file);
        std::printf("screenshot: %s\n", file.c_str());
    }

    std::filesystem::path dir, shots;
    std::vector<std::string> opened;
};

TEST_F(OrvelloEndToEnd, TabsListsQuizAndUserPanelByClicks) {
    EXPECT_STREQ(SDL_GetWindowTitle(RenderSystem::Get().window()->sdl()), "Orvello");
    RunFor(0.5);
    Shot("orvello_1_home.png");

    UIHome* home = Find<UIHome>();
    const char* panels[] = {"UIPanelHome", "UIPanelTheme", "UIPanelRecommend", "UIPanelUser"};
    for (int i : {1, 2, 3, 0}) {
        ClickTab(i);
        ASSERT_EQ(home->panelRoot->GetActiveChild()->name(), panels[i]) << "tab " << i;
    }

    // The kiwi's rows, and the second row in full.
    const auto cells = Find<UIPanelHome>()->conent->gameObject()->GetComponentsInChildren<CellHome>(true);
    ASSERT_EQ(cells.size(), 16u);
    ClickObject(cells[5]->gameObject());
    RunFor(0.6);
    ASSERT_TRUE(M().IsWindowOpen<UIShowDetails>());
    UIShowDetails* details = M().GetWindow<UIShowDetails>(true);
    EXPECT_EQ(details->title->text(), "猕猴桃");
    ASSERT_EQ(details->scrollRect->activeCells().size(), 2u);
    Shot("orvello_2_details.png");
    ClickObject(details->scrollRect->activeCells().at(1).Get());
    RunFor(0.6);
    ASSERT_TRUE(M().IsWindowOpen<UIShowSignDetail>());
    UIShowSignDetail* sign = M().GetWindow<UIShowSignDetail>(true);
    EXPECT_EQ(sign->deatial->text(), EpConfigManager::GetTypeData(11)->description);
    ClickObject(Child(sign, "content/btnClose"));
    RunFor(0.5);
    EXPECT_FALSE(M().IsWindowOpen<UIShowSignDetail>());
    ClickObject(Child(details, "content/btnClose"));
    RunFor(0.5);
    EXPECT_FALSE(M().IsWindowOpen<UIShowDetails>());

    // The quiz: three answers, the first one wrong.
    ClickTab(2);
    ClickObject(Child(Find<UIPanelRecommend>(), "btnDati"));
    RunFor(0.9);
    ASSERT_TRUE(M().IsWindowOpen<UIDati>());
    UIDati* quiz = M().GetWindow<UIDati>(true);
    for (int n = 0; n < 3; ++n) {
        EXPECT_EQ(quiz->questionCount->text(), "第" + std::to_string(n + 1) + "题");
        const int right = quiz->rightIndex;
        const int press = n == 0 ? 1 - right : right;
        ClickObject(quiz->answerItemList[static_cast<std::size_t>(press)].Get()->gameObject());
        RunFor(0.2);
        AanswerItem* pressed = quiz->answerItemList[static_cast<std::size_t>(press)].Get();
        ASSERT_TRUE(pressed->swichBg->gameObject()->activeSelf());
        EXPECT_EQ(pressed->swichBg->index(), n == 0 ? AanswerItem::kWrongLook : AanswerItem::kRightLook);
        AanswerItem* other = quiz->answerItemList[static_cast<std::size_t>(1 - press)].Get();
        EXPECT_EQ(other->swichBg->gameObject()->activeSelf(), n == 0);
        if (n == 0) {
            EXPECT_EQ(other->swichBg->index(), AanswerItem::kRightLook);
            Shot("orvello_3_quiz_looks.png");
        }
        ClickObject(quiz->btnNext.Get());
        RunFor(1.2);
    }
    EXPECT_EQ(quiz->questionCount->text(), "第4题");
    ClickObject(Child(quiz, "content/btnClose"));
    RunFor(0.5);
    EXPECT_FALSE(M().IsWindowOpen<UIDati>());

    // The user panel: a document, then leaving.
    ClickTab(3);
    Shot("orvello_4_user.png");
    UIPanelUser* user = Find<UIPanelUser>();
    ClickObject(Child(user, "btnPrivacy"));
    EXPECT_EQ(opened, std::vector<std::string>{URLConfig::userPrivacy});
    ClickObject(Child(user, "btnExit"));
    EXPECT_TRUE(Application::IsQuitRequested());
    EXPECT_EQ(Prefs::GetInt(UIPanelUser::kLoginStateKey, -1), 0);
    EXPECT_FALSE(Prefs::HasUnsavedChanges());
}

}  // namespace
