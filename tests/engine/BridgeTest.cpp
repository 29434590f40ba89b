/*
 * Checks the desktop login side and the desktop anti-addiction kit through their public calls. The
 * login tests let answers arrive on other threads, collect them in a locked recorder, and destroy
 * the side before counting, because destruction joins its workers. The kit tests run on one
 * thread: a fixture supplies the clock and a temporary Prefs folder, and results reach the
 * handlers when Pump is called. Moving time is therefore an assignment to the fixture's clock
 * value followed by a Pump.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/AntiAddictionKit.h"
#include "engine/platform/Json.h"
#include "engine/platform/LoginSide.h"
#include "engine/platform/Prefs.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Collects answers delivered from other threads. Every access to answers_ takes mutex_, so a test
// can read while answers are still arriving.
class RecordingListener : public engine::ILoginListener {
public:
    void OnResult(bool succeed) override {
        std::lock_guard lock(mutex_);
        // The thread id is stored here because it can only be observed inside the callback; the
        // test compares it with its own later.
        answers_.push_back({succeed, std::this_thread::get_id()});
        changed_.notify_all();
    }
    struct Answer {
        bool succeed;
        std::thread::id thread;
    };
    // Returns a copy made under the lock, so the caller can loop over it without holding the
    // mutex.
    std::vector<Answer> Answers() {
        std::lock_guard lock(mutex_);
        return answers_;
    }
    // Returns true once at least count answers are in, or false after 20 seconds, so a lost answer
    // fails the test instead of hanging it. The predicate is tested before sleeping, so answers
    // that came earlier count too. Extra answers also satisfy it, hence the exact size checks
    // elsewhere.
    bool WaitFor(size_t count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 20s, [&] { return answers_.size() >= count; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Answer> answers_;
};

// A side answering a set outcome after a set delay, with no profile file.
engine::DesktopLoginSide::Settings Quick(std::chrono::milliseconds delay, bool succeed) {
    engine::DesktopLoginSide::Settings s;
    s.delay = delay;
    s.succeed = succeed;
    return s;
}

TEST(LoginSide, AnswersEachLoginExactlyOnceOnAnotherThread) {
    auto listener = std::make_shared<RecordingListener>();
    {
        engine::DesktopLoginSide side(Quick(10ms, true));
        side.SetupCallback(listener);
        side.Init();
        side.Login();
        // Changes the outcome while the first login may still be waiting out its 10 ms. The two
        // later logins take 5 ms and can overtake it, so the checks below count successes instead
        // of relying on order.
        side.SetSettings(Quick(5ms, false));
        side.Login();
        side.Login();
        ASSERT_TRUE(listener->WaitFor(3));
    }  // joins every worker: no answer can still be on its way
    const auto answers = listener->Answers();
    // WaitFor(3) would also accept a fourth answer; this check, made after the join, catches a
    // duplicate.
    ASSERT_EQ(answers.size(), 3u);
    int succeeded = 0;
    for (const auto& a : answers) {
        EXPECT_NE(a.thread, std::this_thread::get_id());
        succeeded += a.succeed;
    }
    // Each login answers the outcome set when it was asked.
    EXPECT_EQ(succeeded, 1);
}

TEST(LoginSide, AnswersAfterTheDelayAndAtShutdownAtTheLatest) {
    auto listener = std::make_shared<RecordingListener>();
    // A 60 second delay keeps the answer pending until reset destroys the side. The unique_ptr
    // lets the test choose that moment, and the answer must have been delivered by the time reset
    // returns.
    auto side = std::make_unique<engine::DesktopLoginSide>(Quick(60s, true));
    side->SetupCallback(listener);
    side->Init();
    side->Login();
    EXPECT_TRUE(listener->Answers().empty());  // nothing is answered inside Login
    side.reset();
    ASSERT_EQ(listener->Answers().size(), 1u);
    EXPECT_TRUE(listener->Answers()[0].succeed);
}

TEST(LoginSide, LoginBeforeInitFailsAndNoListenerIsLogged) {
    auto listener = std::make_shared<RecordingListener>();
    engine::LogCapture capture;
    {
        engine::DesktopLoginSide noListener(Quick(0ms, true));
        noListener.Init();
        noListener.Login();
        EXPECT_TRUE(capture.Contains("no listener", engine::LogLevel::Warning));

        engine::DesktopLoginSide side(Quick(0ms, true));
        side.SetupCallback(listener);
        // Init is left out on purpose: the login must still be answered, with a failure, so that a
        // waiting caller isn't left without a reply.
        side.Login();
        ASSERT_TRUE(listener->WaitFor(1));
    }
    EXPECT_FALSE(listener->Answers()[0].succeed);
    EXPECT_TRUE(capture.Contains("before Init", engine::LogLevel::Warning));
}

TEST(LoginSide, SettingsFromTheEnvironment) {
    setenv("JUICEJAR_LOGIN_DELAY_MS", "25", 1);
    setenv("JUICEJAR_LOGIN_RESULT", "fail", 1);
    auto s = engine::DesktopLoginSide::SettingsFromEnvironment();
    EXPECT_EQ(s.delay, 25ms);
    EXPECT_FALSE(s.succeed);
    EXPECT_TRUE(s.profileInDataFolder) << "the game's sign-in keeps its profile with the saved data";
    // Values that can't be understood fall back to the defaults: the delay to that of a fresh
    // Settings, the result to success.
    setenv("JUICEJAR_LOGIN_DELAY_MS", "soon", 1);
    setenv("JUICEJAR_LOGIN_RESULT", "maybe", 1);
    engine::LogCapture capture;
    s = engine::DesktopLoginSide::SettingsFromEnvironment();
    EXPECT_EQ(s.delay, engine::DesktopLoginSide::Settings{}.delay);
    EXPECT_TRUE(s.succeed);
    EXPECT_TRUE(capture.Contains("ignored JUICEJAR_LOGIN_DELAY_MS=soon"));
    // The environment belongs to the whole process, so the variables are removed to keep them from
    // reaching later tests.
    unsetenv("JUICEJAR_LOGIN_DELAY_MS");
    unsetenv("JUICEJAR_LOGIN_RESULT");
}

// A local time; the weekday is worked out from the date.
std::tm At(int year, int month, int day, int hour, int minute, int second = 0) {
    std::tm t{};
    // tm counts years from 1900 and months from 0, so March 2025 is stored as 125 and 2.
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    // Going to a time stamp and back fills in tm_wday, which is 5 for 2025-03-07. Both calls work
    // in UTC, so the hour comes back unchanged whatever the machine's time zone.
    const std::time_t stamp = timegm(&t);
    gmtime_r(&stamp, &t);
    return t;
}

TEST(AntiAddictionRules, MinorsPlayOnlyInTheAllowedHour) {
    // The default holiday list decides the 1 October and 1 January rows: both dates fall outside
    // Friday to Sunday, so only the list can allow them. The time rows pin the hour as 20:00:00
    // included, 21:00:00 excluded.
    const std::vector<std::string> holidays = engine::DesktopAntiAddictionKit::Settings{}.holidays;
    struct Case {
        std::tm at;
        bool allowed;
        const char* what;
    };
    // 2025-03-07 is a Friday.
    const Case cases[] = {
        {At(2025, 3, 7, 20, 0), true, "Friday 20:00"},
        {At(2025, 3, 7, 19, 59, 59), false, "Friday 19:59:59"},
        {At(2025, 3, 7, 20, 59, 59), true, "Friday 20:59:59"},
        {At(2025, 3, 7, 21, 0), false, "Friday 21:00"},
        {At(2025, 3, 8, 20, 30), true, "Saturday 20:30"},
        {At(2025, 3, 9, 20, 30), true, "Sunday 20:30"},
        {At(2025, 3, 10, 20, 30), false, "Monday 20:30"},
        {At(2025, 3, 13, 20, 30), false, "Thursday 20:30"},
        {At(2025, 3, 8, 10, 0), false, "Saturday morning"},
        {At(2025, 10, 1, 20, 15), true, "National Day, a Wednesday"},
        {At(2025, 10, 1, 21, 15), false, "National Day after 21:00"},
        {At(2026, 1, 1, 20, 5), true, "New Year's Day, a Thursday"},
        {At(2025, 10, 8, 20, 15), false, "an ordinary Wednesday"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::DesktopAntiAddictionKit::MinorMayPlay(c.at, holidays), c.allowed) << c.what;
    }
    // A holiday listed with its year counts in that year only.
    const std::vector<std::string> springFestival{"2025-01-29"};
    // 29 January is a Wednesday in 2025 and a Thursday in 2026, so no weekend rule can influence
    // either result.
    EXPECT_TRUE(engine::DesktopAntiAddictionKit::MinorMayPlay(At(2025, 1, 29, 20, 0), springFestival));
    EXPECT_FALSE(engine::DesktopAntiAddictionKit::MinorMayPlay(At(2026, 1, 29, 20, 0), springFestival));
}

class AntiAddictionKitTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the generated name over the X characters, so this has to be a writable
        // array, not a pointer to a literal.
        char tmpl[] = "/tmp/jj_kit_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        engine::Prefs::Open(dir_);
        now_ = At(2025, 3, 7, 20, 10);  // a Friday, inside the hour
    }
    void TearDown() override {
        // Prefs is closed before its folder is deleted beneath it.
        engine::Prefs::Close();
        fs::remove_all(dir_);
    }
    std::unique_ptr<engine::DesktopAntiAddictionKit> MakeKit(int defaultAge = engine::kAgeAdult) {
        engine::DesktopAntiAddictionKit::Settings settings;
        settings.defaultAgeLimit = defaultAge;
        // Captures the fixture, not a time, so the kit sees each new value of now_. The kit must
        // not outlive the fixture; the tests hold it in a local variable.
        settings.clock = [this] { return now_; };
        auto kit = std::make_unique<engine::DesktopAntiAddictionKit>(settings);
        engine::AntiAddictionConfig config{"q7m3rtx0bvpa9zuc6e", true, false, false};
        kit->Init(
            config, [this](const engine::AntiAddictionResult& r) { codes_.push_back(r.code); },
            [this](const std::string& f) { failures_.push_back(f); });
        return kit;
    }
    fs::path dir_;
    std::tm now_{};
    std::vector<int> codes_;
    std::vector<std::string> failures_;
};

TEST_F(AntiAddictionKitTest, AdultsAreLetInAtAnyTime) {
    now_ = At(2025, 3, 10, 9, 0);  // Monday morning
    auto kit = MakeKit();
    kit->StartUp(false, "player-a");
    EXPECT_TRUE(codes_.empty());  // results come through Pump
    kit->Pump();
    EXPECT_EQ(codes_, (std::vector<int>{500}));
    EXPECT_EQ(kit->CurrentUserAgeLimit(), engine::kAgeAdult);
    // The first start stored the age state for this player.
    EXPECT_EQ(engine::DesktopAntiAddictionKit::StoredAgeLimit("player-a"), engine::kAgeAdult);
}

TEST_F(AntiAddictionKitTest, MinorInsideTheHourGetsTheTipAndIsStoppedWhenItEnds) {
    engine::DesktopAntiAddictionKit::SetStoredAgeLimit("kid", engine::kAge8To15);
    auto kit = MakeKit();
    // The game enters play from its login-success handler.
    kit->Init({"q7m3rtx0bvpa9zuc6e", true, false, false},
              [&](const engine::AntiAddictionResult& r) {
                  codes_.push_back(r.code);
                  if (r.code == 500) kit->EnterGame();
              },
              {});
    kit->StartUp(false, "kid");
    kit->Pump();
    // A single Pump yields both codes, although 1095 only arises from the EnterGame call made
    // inside the handler for 500.
    EXPECT_EQ(codes_, (std::vector<int>{500, 1095}));
    EXPECT_EQ(kit->CurrentUserAgeLimit(), engine::kAge8To15);

    now_ = At(2025, 3, 7, 20, 59, 59);
    kit->Pump();
    EXPECT_EQ(codes_.size(), 2u);
    // 21:00:00 is the first moment outside the hour. The three pumps from here on must produce a
    // single 1030.
    now_ = At(2025, 3, 7, 21, 0, 0);
    kit->Pump();
    kit->Pump();
    now_ = At(2025, 3, 7, 21, 5, 0);
    kit->Pump();
    EXPECT_EQ(codes_, (std::vector<int>{500, 1095, 1030}));  // once
    // Play runs from 20:10 to 21:00, which is 50 minutes or 3000 seconds; the five minutes after
    // the stop are not added.
    EXPECT_DOUBLE_EQ(kit->PlayedSeconds(), 50 * 60);
}

TEST_F(AntiAddictionKitTest, MinorOutsideTheHourIsTurnedAway) {
    engine::DesktopAntiAddictionKit::SetStoredAgeLimit("kid", engine::kAge16To17);
    now_ = At(2025, 3, 11, 20, 30);  // Tuesday
    auto kit = MakeKit();
    kit->StartUp(false, "kid");
    kit->Pump();
    // The minor gets 1030 in place of 500, the same code that ends play at 21:00, and so never
    // counts as logged in.
    EXPECT_EQ(codes_, (std::vector<int>{1030}));
    engine::LogCapture capture;
    kit->EnterGame();  // not logged in: nothing is counted
    EXPECT_TRUE(capture.Contains("without a logged-in player"));
    EXPECT_EQ(kit->PlayedSeconds(), 0);
}

TEST_F(AntiAddictionKitTest, UnknownAgeStopsAndMisuseFails) {
    auto kit = MakeKit(engine::kAgeUnknown);
    kit->StartUp(false, "stranger");
    kit->StartUp(true, "stranger");
    kit->StartUp(false, "");
    kit->Pump();
    // Only the first start gives a result code. The start with true and the one with an empty
    // player id go to the failure handler instead, which makes the two failures.
    EXPECT_EQ(codes_, (std::vector<int>{9002}));
    EXPECT_EQ(failures_.size(), 2u);

    engine::DesktopAntiAddictionKit uninitialised;
    uninitialised.StartUp(false, "x");
    uninitialised.Pump();  // no handlers yet: nothing to call, nothing crashes
}

TEST_F(AntiAddictionKitTest, ResultRecordHasAJsonForm) {
    // The comparison is on the exact text, so field order and the absence of spaces are part of
    // what is checked.
    EXPECT_EQ(engine::Json::ToJson(engine::AntiAddictionResult{1095, "minutes left today: 50"}),
              "{\"code\":1095,\"extras\":\"minutes left today: 50\"}");
}

}  // namespace
