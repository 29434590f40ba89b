/*
 * Decides locally whether a player may play, from a stored age limit and the clock, and counts
 * play time. Init has to come before StartUp, and EnterGame needs a login that succeeded. Outcomes
 * are only queued where they arise; the game's handlers run when Pump empties the queues, so it
 * has to be called regularly. Pump also notices when the allowed hour ends during play. Logout
 * closes a running count, so time is not lost when the player changes.
 */
#include "engine/platform/AntiAddictionKit.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"

namespace engine {
namespace {

const std::string kAgeKeyPrefix = "AntiAddiction.ageLimit.";

// Gate for age limits that come from the environment, the preferences or a caller.
bool IsAgeLimit(int v) {
    return v == kAgeUnknown || v == kAgeUnder8 || v == kAge8To15 || v == kAge16To17 || v == kAgeAdult;
}

struct Holiday {
    int year = 0;  // 0: every year
    int month = 0;
    int day = 0;
};

bool ParseHoliday(const std::string& text, Holiday* out) {
    Holiday h;
    char tail = 0;
    // The trailing %c catches leftovers: "10-01" converts 2 fields and passes, while "1-021" also
    // fills tail, converts 3 and is refused. The year stays 0, which means every year.
    if (text.size() == 5 && std::sscanf(text.c_str(), "%2d-%2d%c", &h.month, &h.day, &tail) == 2) {
    } else if (text.size() == 10 && std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &h.year, &h.month, &h.day, &tail) == 3) {
    } else {
        return false;
    }
    // Only ranges are checked, so 02-31 passes but matches no real date.
    if (h.month < 1 || h.month > 12 || h.day < 1 || h.day > 31) return false;
    *out = h;
    return true;
}

// Reads the local fields as if they were UTC, so only the difference between two results has a
// meaning. The parameter is a copy because timegm may normalise what it is given.
double Seconds(std::tm t) { return static_cast<double>(timegm(&t)); }

}  // namespace

std::unique_ptr<IAntiAddictionKit> IAntiAddictionKit::Create() { return std::make_unique<DesktopAntiAddictionKit>(); }

DesktopAntiAddictionKit::DesktopAntiAddictionKit() : DesktopAntiAddictionKit(Settings{}) {}

DesktopAntiAddictionKit::DesktopAntiAddictionKit(Settings settings) : settings_(std::move(settings)) {
    // An unset or empty variable leaves the default from the settings in place.
    if (const char* env = std::getenv("JUICEJAR_AGE_LIMIT"); env && *env) {
        char* end = nullptr;
        const long v = std::strtol(env, &end, 10);
        // Reaching the terminator means that the whole text was a number; "18x" stops at the x and
        // is refused.
        if (*end == '\0' && IsAgeLimit(static_cast<int>(v))) {
            settings_.defaultAgeLimit = static_cast<int>(v);
        } else {
            Log::Warning(std::string("AntiAddiction: ignored JUICEJAR_AGE_LIMIT=") + env + " (-1, 0, 8, 16 or 18)");
        }
    }
    std::vector<std::string> valid;
    // Unreadable entries are dropped here, with one warning each, instead of at every later check.
    for (const std::string& h : settings_.holidays) {
        Holiday parsed;
        if (ParseHoliday(h, &parsed)) {
            valid.push_back(h);
        } else {
            Log::Warning("AntiAddiction: ignored holiday \"" + h + "\" (MM-DD or YYYY-MM-DD)");
        }
    }
    settings_.holidays = std::move(valid);
}

bool DesktopAntiAddictionKit::MinorMayPlay(const std::tm& local, const std::vector<std::string>& holidays) {
    if (local.tm_hour != 20) return false;  // 20:00:00 up to, not including, 21:00:00
    // tm_wday counts from Sunday as 0, so these are Friday, Saturday and Sunday.
    const bool weekend = local.tm_wday == 5 || local.tm_wday == 6 || local.tm_wday == 0;
    if (weekend) return true;
    for (const std::string& text : holidays) {
        Holiday h;
        // The list is an argument and may not have passed through the constructor, so bad entries
        // are skipped here too.
        if (!ParseHoliday(text, &h)) continue;
        // tm_mon starts at 0 and tm_year at 1900: "2024-10-01" matches tm_year 124, tm_mon 9,
        // tm_mday 1.
        if (h.month == local.tm_mon + 1 && h.day == local.tm_mday && (h.year == 0 || h.year == local.tm_year + 1900)) {
            return true;
        }
    }
    return false;
}

std::tm DesktopAntiAddictionKit::Now() const {
    // A clock in the settings replaces the system time for the allowed hours and the play time
    // alike.
    if (settings_.clock) return settings_.clock();
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return local;
}

void DesktopAntiAddictionKit::Queue(AntiAddictionCode code, std::string extras) {
    queue_.push_back({static_cast<int>(code), std::move(extras)});
}

void DesktopAntiAddictionKit::Fail(const std::string& message) {
    Log::Warning("AntiAddiction: " + message);
    // Kept for Pump, so the failure handler does not run inside the call that failed.
    failures_.push_back(message);
}

void DesktopAntiAddictionKit::Init(const AntiAddictionConfig& config, ResultHandler onResult,
                                   FailureHandler onFailure) {
    config_ = config;
    onResult_ = std::move(onResult);
    onFailure_ = std::move(onFailure);
    inited_ = true;
}

void DesktopAntiAddictionKit::StartUp(bool useTapLogin, const std::string& userIdentifier) {
    if (!inited_) return Fail("StartUp before Init");
    if (useTapLogin) return Fail("the platform login is not available on this system");
    if (userIdentifier.empty()) return Fail("StartUp without a player identifier");
    // Comes after the checks above, so a refused StartUp leaves the current player logged in and
    // counting.
    Logout();
    user_ = userIdentifier;
    age_ = StoredAgeLimit(user_);
    // A player with no stored limit takes on the default, which is saved and found again at the
    // next login.
    if (age_ == kAgeUnknown && settings_.defaultAgeLimit != kAgeUnknown) {
        age_ = settings_.defaultAgeLimit;
        SetStoredAgeLimit(user_, age_);
    }
    // The player stays logged out here, so EnterGame refuses until a later StartUp finds an age
    // limit.
    if (age_ == kAgeUnknown) return Queue(AntiAddictionCode::RealNameStop, "real-name verification required");
    if (!config_.useTimeLimit || !IsMinor()) {
        loggedIn_ = true;
        return Queue(AntiAddictionCode::LoginSuccess);
    }
    const std::tm now = Now();
    if (!MinorMayPlay(now, settings_.holidays)) return Queue(AntiAddictionCode::NightStrict, "outside the allowed hours");
    loggedIn_ = true;
    Queue(AntiAddictionCode::LoginSuccess);
    // MinorMayPlay has just confirmed that the hour is 20, so the minutes alone give the time
    // left: 20:45 leaves 15.
    Queue(AntiAddictionCode::OpenAlertTip, "minutes left today: " + std::to_string(60 - now.tm_min));
}

void DesktopAntiAddictionKit::EnterGame() {
    if (!loggedIn_) {
        Log::Warning("AntiAddiction: EnterGame without a logged-in player");
        return;
    }
    // A second call must not move countStart_, or the time since the first one would be lost.
    if (counting_) return;
    counting_ = true;
    stopReported_ = false;
    countStart_ = Seconds(Now());
}

void DesktopAntiAddictionKit::LeaveGame() {
    if (!counting_) return;
    counting_ = false;
    const double elapsed = Seconds(Now()) - countStart_;
    // A clock that was set back gives a negative span, which is dropped so that the total never
    // shrinks.
    if (elapsed > 0) played_ += elapsed;
}

// Queues no result itself, since StartUp also uses it to clear the previous player; the Simulate
// calls add their own.
void DesktopAntiAddictionKit::Logout() {
    LeaveGame();
    loggedIn_ = false;
    user_.clear();
    age_ = kAgeUnknown;
}

int DesktopAntiAddictionKit::CurrentUserAgeLimit() const { return age_; }

double DesktopAntiAddictionKit::PlayedSeconds() const {
    if (!counting_) return played_;
    // Includes the running span without closing it, with the same guard against a clock set back.
    return played_ + std::max(0.0, Seconds(Now()) - countStart_);
}

void DesktopAntiAddictionKit::Pump() {
    // The player stays logged in after this stop. A new EnterGame clears stopReported_, so the
    // next Pump outside the hours stops and reports again.
    if (counting_ && config_.useTimeLimit && IsMinor() && !stopReported_ && !MinorMayPlay(Now(), settings_.holidays)) {
        stopReported_ = true;
        LeaveGame();
        Queue(AntiAddictionCode::NightStrict, "the allowed hours are over");
    }
    // Swapped out first: handlers may call the kit, and what they cause waits for the next frame.
    std::deque<std::string> failures;
    failures.swap(failures_);
    std::deque<AntiAddictionResult> results;
    results.swap(queue_);
    // Failures go out before results, each in the order they were queued; without a handler they
    // are dropped.
    for (const std::string& f : failures) {
        if (onFailure_) onFailure_(f);
    }
    for (const AntiAddictionResult& r : results) {
        if (onResult_) onResult_(r);
    }
}

void DesktopAntiAddictionKit::SetStoredAgeLimit(const std::string& userIdentifier, int ageLimit) {
    if (!IsAgeLimit(ageLimit)) {
        Log::Warning("AntiAddiction: ignored age limit " + std::to_string(ageLimit));
        return;
    }
    // Unknown is stored as a missing key, which StoredAgeLimit reads back as kAgeUnknown.
    if (ageLimit == kAgeUnknown) {
        Prefs::DeleteKey(kAgeKeyPrefix + userIdentifier);
    } else {
        Prefs::SetInt(kAgeKeyPrefix + userIdentifier, ageLimit);
    }
}

int DesktopAntiAddictionKit::StoredAgeLimit(const std::string& userIdentifier) {
    const int v = Prefs::GetInt(kAgeKeyPrefix + userIdentifier, kAgeUnknown);
    // A stored number that is not a valid limit counts as unknown, so StartUp treats such a player
    // like a new one.
    return IsAgeLimit(v) ? v : kAgeUnknown;
}

void DesktopAntiAddictionKit::SimulateUserLogout() {
    if (!loggedIn_) return;
    // Logging out before queuing means that the handler already sees the kit without a player.
    Logout();
    Queue(AntiAddictionCode::Logout);
}

void DesktopAntiAddictionKit::SimulateSwitchAccount() {
    if (!config_.showSwitchAccount || !loggedIn_) return;
    Logout();
    Queue(AntiAddictionCode::SwitchAccount);
}

}  // namespace engine
