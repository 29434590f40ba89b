// Play-time limits on the shipped game scene: the stored player identifier, the reaction to each
// result code of the anti-addiction kit, the health tip window and its two buttons, quitting, and
// a whole evening of a minor on the desktop kit driven by the test clock.
#include <deque>
#include <memory>
#include <regex>
#include <utility>

#include <SDL_image.h>

#include "data/Lang.h"
#include "ui/screens/ScreenTestSupport.h"
#include "engine/RenderTestSupport.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Clock.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Text.h"
#include "platform/TapSDKCtrl.h"
#include "platform/UITapTapHealthTip.h"

namespace {

using namespace screentest;

// A kit that records the calls it gets and hands out the results a test queues.
class RecordingKit final : public IAntiAddictionKit {
public:
    struct Shared {
        std::vector<std::string> calls;
        AntiAddictionConfig config;
        std::deque<AntiAddictionResult> queued;
        std::deque<std::string> failures;
        int age = kAge8To15;
    };
    explicit RecordingKit(std::shared_ptr<Shared> s) : s_(std::move(s)) {}
    void Init(const AntiAddictionConfig& c, ResultHandler r, FailureHandler f) override {
        s_->calls.push_back("Init");
        s_->config = c;
        onResult_ = std::move(r);
        onFailure_ = std::move(f);
    }
    void StartUp(bool useTapLogin, const std::string& id) override {
        s_->calls.push_back(std::string("StartUp ") + (useTapLogin ? "tap " : "local ") + id);
    }
    void EnterGame() override { s_->calls.push_back("EnterGame"); }
    void LeaveGame() override { s_->calls.push_back("LeaveGame"); }
    void Logout() override { s_->calls.push_back("Logout"); }
    int CurrentUserAgeLimit() const override { return s_->age; }
    void Pump() override {
        auto failures = std::exchange(s_->failures, {});
        auto results = std::exchange(s_->queued, {});
        for (const auto& f : failures) onFailure_(f);
        for (const auto& r : results) onResult_(r);
    }

private:
    std::shared_ptr<Shared> s_;
    ResultHandler onResult_;
    FailureHandler onFailure_;
};

class PlayTimeTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        Application::Reset();
        TapSDKCtrl::Destroy();
        SkipTaskTip();
    }
    void TearDown() override {
        TapSDKCtrl::Destroy();
        Application::Reset();
        Clock::UseSystemClock();
        ScreenTest::TearDown();
    }
    // Starts the limits on a recording kit; returns what the kit sees.
    std::shared_ptr<RecordingKit::Shared> StartRecorded() {
        auto shared = std::make_shared<RecordingKit::Shared>();
        TapSDKCtrl::I().UseKit(std::make_unique<RecordingKit>(shared));
        TapSDKCtrl::I().Init([this] { ++logins; });
        return shared;
    }
    UITapTapHealthTip* Tip() { return UIManager::Instance->gameObject()->GetComponentInChildren<UITapTapHealthTip>(true); }
    bool TipShown() {
        UITapTapHealthTip* t = Tip();
        return t && t->gameObject()->activeSelf();
    }
    GameObject* SureButton() {
        Transform* b = Tip()->transform()->Find(std::string("content/") + UITapTapHealthTip::kSureButton);
        return b ? b->gameObject() : nullptr;
    }
    // Local wall-clock time in China (UTC+8) on a civil date.
    static void SetLocalTime(CivilDate date, int hour, int minute) {
        const std::int64_t utc = MsOfDate(date) + ((hour - 8) * 60 + minute) * 60'000LL;
        Clock::SetTestClock([utc] { return utc; }, [](std::int64_t) { return std::int64_t{8 * 3600}; });
    }
    int logins = 0;
};

TEST_F(PlayTimeTest, TheFirstStartStoresAnIdentifierThatLaterStartsReuse) {
    LogCapture log;
    auto kit = StartRecorded();
    const std::string id = Prefs::GetString(TapSDKCtrl::kGuidKey);
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}"))) << id;
    EXPECT_EQ(kit->calls, (std::vector<std::string>{"Init", "StartUp local " + id}));
    EXPECT_EQ(kit->config.gameIdentifier, "q7m3rtx0bvpa9zuc6e");
    EXPECT_TRUE(kit->config.useTimeLimit);
    EXPECT_FALSE(kit->config.usePaymentLimit);
    EXPECT_FALSE(kit->config.showSwitchAccount);
    EXPECT_EQ(log.Count("TapSDKCtrl Init -------"), 1);
    EXPECT_EQ(log.Count("TapSDKCtrl StartUp -------"), 1);

    TapSDKCtrl::Destroy();  // the next run of the game
    auto again = StartRecorded();
    EXPECT_EQ(again->calls.back(), "StartUp local " + id);
    EXPECT_EQ(Prefs::GetString(TapSDKCtrl::kGuidKey), id);
    EXPECT_NE(TapSDKCtrl::NewGuid(), TapSDKCtrl::NewGuid());
}

TEST_F(PlayTimeTest, EachResultCodeGetsItsReaction) {
    struct Case {
        int code;
        bool quits;
        int logins;
        bool tip;
        E_HealthTipType type;
    };
    const Case cases[] = {
        {500, false, 1, false, {}},
        {1000, true, 0, false, {}},
        {1001, true, 0, false, {}},
        {9002, true, 0, false, {}},
        {1030, false, 0, true, E_HealthTipType::OverTime},
        {1095, false, 0, true, E_HealthTipType::Tip},
        {42, false, 0, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Application::Reset();
        TapSDKCtrl::Destroy();
        if (UITapTapHealthTip* t = Tip()) t->gameObject()->SetActive(false);
        logins = 0;
        auto kit = StartRecorded();
        kit->calls.clear();
        LogCapture log;
        kit->queued.push_back({c.code, "x\"y"});
        EXPECT_EQ(log.Count("TapSDKCtrl init call = code = "), 0) << "results wait for the frame";
        Frames(1);
        EXPECT_EQ(log.Count("TapSDKCtrl init call = code = {\"code\":" + std::to_string(c.code) + ",\"extras\":\"x\\\"y\"}"), 1);
        EXPECT_EQ(Application::IsQuitRequested(), c.quits);
        EXPECT_EQ(logins, c.logins);
        EXPECT_EQ(TipShown(), c.tip);
        if (c.tip) {
            EXPECT_EQ(Tip()->mType, c.type);
        }
        if (c.quits) {
            EXPECT_EQ(kit->calls, (std::vector<std::string>{"LeaveGame", "Logout"}));
            EXPECT_EQ(log.Count("TapSDKCtrl LogoutGame -------"), 1);
            EXPECT_EQ(log.Count("TapSDKCtrl StopReportGameTime -------"), 1);
        } else if (c.code == 500) {
            EXPECT_EQ(kit->calls, (std::vector<std::string>{"EnterGame"}));
            EXPECT_EQ(log.Count("TapSDKCtrl LoginGame -------"), 1);
            EXPECT_EQ(log.Count("TapSDKCtrl StartReportGameTime -------"), 1);
        } else {
            EXPECT_TRUE(kit->calls.empty());
        }
    }
}

TEST_F(PlayTimeTest, TheSuccessActionRunsOncePerLoginReport) {
    auto kit = StartRecorded();
    kit->queued = {{500, ""}, {500, ""}};
    Frames(1);
    EXPECT_EQ(logins, 2);
    Frames(3);
    EXPECT_EQ(logins, 2);
    // Without an action a login only starts the count.
    TapSDKCtrl::I().Init(nullptr);
    kit->calls.clear();
    kit->queued = {{500, ""}};
    Frames(1);
    EXPECT_EQ(kit->calls.back(), "EnterGame");
}

TEST_F(PlayTimeTest, TheTipButtonOnlyClosesAndTheOverTimeButtonQuits) {
    Lang::I().SetLanguage(Lang::kChinese);
    auto kit = StartRecorded();
    kit->queued = {{1095, ""}};
    Frames(1);
    ASSERT_TRUE(TipShown());
    EXPECT_EQ(Tip()->txtDesc->text(), Lang::I().Tr(UITapTapHealthTip::kTipDesc));
    EXPECT_EQ(Tip()->txtBtn->text(), "确定");
    EXPECT_NE(Tip()->txtDesc->text().find("20:00 至 21:00 时的时段，可以进行游戏"), std::string::npos);
    kit->calls.clear();
    Click(SureButton());
    RunFor(0.5);
    EXPECT_FALSE(TipShown());
    EXPECT_FALSE(Application::IsQuitRequested());
    EXPECT_TRUE(kit->calls.empty());

    kit->queued = {{1030, ""}};
    Frames(1);
    ASSERT_TRUE(TipShown());
    EXPECT_EQ(Tip()->txtDesc->text(), Lang::I().Tr(UITapTapHealthTip::kOverTimeDesc));
    EXPECT_NE(Tip()->txtDesc->text().find("<color=red>健康保护时段</color>"), std::string::npos);
    EXPECT_EQ(Tip()->txtBtn->text(), "退出游戏");
    Click(SureButton());
    EXPECT_TRUE(Application::IsQuitRequested());
    EXPECT_EQ(kit->calls, (std::vector<std::string>{"LeaveGame", "Logout"}));
    RunFor(0.5);
    EXPECT_FALSE(TipShown());
}

TEST_F(PlayTimeTest, AnUnknownTipTypeLeavesBothTextsEmpty) {
    UITapTapHealthTip* tip = UIManager::Instance->GetWindow<UITapTapHealthTip>(true);
    ASSERT_NE(tip, nullptr);
    tip->Open(E_HealthTipType::OverTime);
    tip->Open(static_cast<E_HealthTipType>(7));
    EXPECT_EQ(tip->txtDesc->text(), "");
    EXPECT_EQ(tip->txtBtn->text(), "");
    // And its button neither quits nor fails.
    Click(SureButton());
    EXPECT_FALSE(Application::IsQuitRequested());
}

TEST_F(PlayTimeTest, AFailureEndsTheGameAfterItsLogLine) {
    auto kit = StartRecorded();
    kit->calls.clear();
    LogCapture log;
    kit->failures.push_back("service unreachable");
    Frames(1);
    EXPECT_EQ(log.Count("TapSDKCtrl init call exception = service unreachable", LogLevel::Error), 1);
    EXPECT_TRUE(Application::IsQuitRequested());
    EXPECT_EQ(kit->calls, (std::vector<std::string>{"LeaveGame", "Logout"}));
}

TEST_F(PlayTimeTest, QuittingTheApplicationStopsTheCountAndLogsOutOnce) {
    auto kit = StartRecorded();
    TapSDKCtrl::I().Init([] {});  // a second start adds no second quitting handler
    kit->calls.clear();
    LogCapture log;
    Application::NotifyQuitting();
    EXPECT_EQ(kit->calls, (std::vector<std::string>{"LeaveGame", "Logout"}));
    EXPECT_EQ(log.Count("TapSDKCtrl LogoutGame -------"), 1);
    // The handler goes with the controller.
    Application::Reset();
    StartRecorded();
    TapSDKCtrl::Destroy();
    Application::NotifyQuitting();
    EXPECT_FALSE(TapSDKCtrl::HasInstance());
}

TEST_F(PlayTimeTest, WithoutAWindowManagerTheOverTimeCodeStillEndsTheGame) {
    auto kit = StartRecorded();
    DestroyImmediate(UIManager::Instance->gameObject());
    ASSERT_EQ(UIManager::Instance.Get(), nullptr);
    LogCapture log;
    kit->queued = {{1095, ""}};
    Frames(1);
    EXPECT_TRUE(log.Contains("TapSDKCtrl: no health tip window", LogLevel::Error));
    EXPECT_FALSE(Application::IsQuitRequested()) << "the informing tip is only missed";
    kit->queued = {{1030, ""}};
    Frames(1);
    EXPECT_TRUE(Application::IsQuitRequested());
}

TEST_F(PlayTimeTest, AMinorsEveningOnTheDesktopKit) {
    // Thursday 2026-12-24 20:10: not an allowed day.
    SetLocalTime({2026, 12, 24}, 20, 10);
    TapSDKCtrl::I().UseKit(TapSDKCtrl::MakeDesktopKit());
    Prefs::SetString(TapSDKCtrl::kGuidKey, "kid-on-this-device");
    DesktopAntiAddictionKit::SetStoredAgeLimit("kid-on-this-device", kAge8To15);
    TapSDKCtrl::I().Init([this] { ++logins; });
    Frames(1);
    EXPECT_EQ(logins, 0);
    ASSERT_TRUE(TipShown());
    EXPECT_EQ(Tip()->mType, E_HealthTipType::OverTime);
    EXPECT_FALSE(Application::IsQuitRequested()) << "the player reads the message first";
    Click(SureButton());
    EXPECT_TRUE(Application::IsQuitRequested());
    RunFor(0.5);

    // Friday 20:10: logged in, counted, told the rules; "确定" lets play go on.
    Application::Reset();
    TapSDKCtrl::Destroy();
    SetLocalTime({2026, 12, 25}, 20, 10);
    TapSDKCtrl::I().UseKit(TapSDKCtrl::MakeDesktopKit());
    TapSDKCtrl::I().Init([this] { ++logins; });
    Frames(1);
    EXPECT_EQ(logins, 1);
    EXPECT_EQ(TapSDKCtrl::I().GetAge(), kAge8To15);
    ASSERT_TRUE(TipShown());
    EXPECT_EQ(Tip()->mType, E_HealthTipType::Tip);
    Click(SureButton());
    RunFor(0.5);
    EXPECT_FALSE(TipShown());
    EXPECT_FALSE(Application::IsQuitRequested());

    // At 21:00 the kit stops the count and the OverTime tip ends the evening.
    SetLocalTime({2026, 12, 25}, 21, 0);
    Frames(1);
    ASSERT_TRUE(TipShown());
    EXPECT_EQ(Tip()->mType, E_HealthTipType::OverTime);
    auto* desktop = dynamic_cast<DesktopAntiAddictionKit*>(&TapSDKCtrl::I().Kit());
    ASSERT_NE(desktop, nullptr);
    EXPECT_DOUBLE_EQ(desktop->PlayedSeconds(), 50 * 60);
    Click(SureButton());
    EXPECT_TRUE(Application::IsQuitRequested());
    EXPECT_EQ(TapSDKCtrl::I().GetAge(), kAgeUnknown) << "logged out";
    EXPECT_EQ(Prefs::GetString(TapSDKCtrl::kGuidKey), "kid-on-this-device");
}

// The OverTime tip over the game in a 540 x 960 portrait window, kept as health_tip.png in
// $JJ_SCREENSHOT_DIR (else the temp folder) for a person to look at.
TEST_F(PlayTimeTest, TheOverTimeTipDrawnInAPortraitWindow) {
    if (const std::string why = jjtest::OpenPictureSurface(540, 960); !why.empty()) GTEST_SKIP() << why;
    UITapTapHealthTip* tip = UIManager::Instance->GetWindow<UITapTapHealthTip>(true);
    ASSERT_NE(tip, nullptr);
    tip->Open(E_HealthTipType::OverTime);
    RunFor(0.6);
    const char* d = std::getenv("JJ_SCREENSHOT_DIR");
    const std::string file = ((d && *d) ? std::filesystem::path(d) : std::filesystem::temp_directory_path()) / "health_tip.png";
    RenderSystem::Get().RequestScreenshot(file);
    Frames(1);
    ASSERT_EQ(RenderSystem::Get().lastScreenshot(), file);
    SDL_Surface* raw = IMG_Load(file.c_str());
    ASSERT_TRUE(raw);
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    ASSERT_EQ(s->w, 540);
    ASSERT_EQ(s->h, 960);
    // The paragraph's box (700 x 560 reference pixels around (0, 70)) holds dark ink and the red
    // span; the text stays inside the panel.
    int ink = 0, red = 0;
    for (int y = 480 - 35 - 140; y < 480 - 35 + 140; ++y) {
        for (int x = 270 - 175; x < 270 + 175; ++x) {
            const SDL_Color c = jjtest::PixelAt(s, x, y);
            if (c.r < 130 && c.g < 110 && c.b < 100) ++ink;
            if (c.r > 180 && c.g < 80 && c.b < 80) ++red;
        }
    }
    EXPECT_GT(ink, 1500);
    EXPECT_GT(red, 60);
    SDL_FreeSurface(s);
}

}  // namespace
