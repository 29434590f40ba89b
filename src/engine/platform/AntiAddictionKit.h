#pragma once
// The anti-addiction kit for minors' play time, as the game reaches it: six operations and numeric
// result codes. DesktopAntiAddictionKit is a local implementation with real rules: each player has
// a stored age state, and minors may play only on Fridays, Saturdays, Sundays and listed holidays
// from 20:00 to 21:00 local time.
//
// Results are queued and handed to the result handler by Pump(), called once a frame on the main
// thread, so a handler may call the kit again.
#include <ctime>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Fields.h"

namespace engine {

// The kit's result codes.
enum class AntiAddictionCode : int {
    LoginSuccess = 500,
    Logout = 1000,
    SwitchAccount = 1001,
    NightStrict = 1030,   // outside the hours a minor may play
    OpenAlertTip = 1095,  // a minor logged in within the allowed hours
    RealNameStop = 9002,  // no age state: the player cannot be let in
};

struct AntiAddictionResult {
    int code = 0;
    std::string extras;  // optional text for the player; may be empty
    JJ_FIELDS(AntiAddictionResult, code, extras)
};

struct AntiAddictionConfig {
    std::string gameIdentifier;
    bool useTimeLimit = true;
    bool usePaymentLimit = false;
    bool showSwitchAccount = false;
};

// Age limits as the kit reports them: -1 unknown, else the lower bound of the player's age band.
inline constexpr int kAgeUnknown = -1;
inline constexpr int kAgeUnder8 = 0;
inline constexpr int kAge8To15 = 8;
inline constexpr int kAge16To17 = 16;
inline constexpr int kAgeAdult = 18;

class IAntiAddictionKit {
public:
    using ResultHandler = std::function<void(const AntiAddictionResult&)>;
    using FailureHandler = std::function<void(const std::string&)>;

    virtual ~IAntiAddictionKit() = default;
    virtual void Init(const AntiAddictionConfig& config, ResultHandler onResult, FailureHandler onFailure) = 0;
    virtual void StartUp(bool useTapLogin, const std::string& userIdentifier) = 0;
    virtual void EnterGame() = 0;
    virtual void LeaveGame() = 0;
    virtual void Logout() = 0;
    virtual int CurrentUserAgeLimit() const = 0;
    // Delivers queued results and applies the time rules; main thread, once a frame.
    virtual void Pump() = 0;

    static std::unique_ptr<IAntiAddictionKit> Create();
};

class DesktopAntiAddictionKit final : public IAntiAddictionKit {
public:
    struct Settings {
        // Age given to a player seen for the first time, then stored ($JUICEJAR_AGE_LIMIT overrides).
        int defaultAgeLimit = kAgeAdult;
        // Holidays on which minors may also play: "MM-DD" every year or "YYYY-MM-DD" once.
        // The defaults are the fixed-date national holidays; the moving ones are announced each year
        // and belong in this list as dates.
        std::vector<std::string> holidays{"01-01", "05-01", "10-01", "10-02", "10-03"};
        // Local wall-clock time; replaceable for tests.
        std::function<std::tm()> clock;
    };

    DesktopAntiAddictionKit();
    explicit DesktopAntiAddictionKit(Settings settings);

    void Init(const AntiAddictionConfig& config, ResultHandler onResult, FailureHandler onFailure) override;
    void StartUp(bool useTapLogin, const std::string& userIdentifier) override;
    void EnterGame() override;
    void LeaveGame() override;
    void Logout() override;
    int CurrentUserAgeLimit() const override;
    void Pump() override;

    // The desktop stand-in for real-name verification: stores a player's age limit.
    static void SetStoredAgeLimit(const std::string& userIdentifier, int ageLimit);
    static int StoredAgeLimit(const std::string& userIdentifier);  // kAgeUnknown when none
    // The stand-ins for the kit's own logout and switch-account buttons.
    void SimulateUserLogout();
    void SimulateSwitchAccount();

    // Whether a minor may play at this local time.
    static bool MinorMayPlay(const std::tm& local, const std::vector<std::string>& holidays);
    // Seconds counted between EnterGame and LeaveGame this session.
    double PlayedSeconds() const;

private:
    std::tm Now() const;
    void Queue(AntiAddictionCode code, std::string extras = {});
    void Fail(const std::string& message);
    bool IsMinor() const { return age_ >= 0 && age_ < kAgeAdult; }

    Settings settings_;
    AntiAddictionConfig config_;
    ResultHandler onResult_;
    FailureHandler onFailure_;
    bool inited_ = false;
    std::string user_;
    int age_ = kAgeUnknown;
    bool loggedIn_ = false;
    bool counting_ = false;
    bool stopReported_ = false;
    double countStart_ = 0;
    double played_ = 0;
    std::deque<AntiAddictionResult> queue_;
    std::deque<std::string> failures_;
};

}  // namespace engine
