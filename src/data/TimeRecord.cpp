/*
 * Counts days played and sign-ins, storing times in UTC but telling days apart by local date. Init
 * loads the record, decides whether this start opens a new day and stamps the start; GetSignState
 * and SignDirty then work on that record. Changes reach the store through CheckSave.
 */
#include "data/TimeRecord.h"

#include "data/SaveManager.h"
#include "engine/core/Log.h"
#include "engine/platform/Clock.h"

#include <limits>

namespace {
engine::CivilDate LocalDateOf(std::int64_t utcMs) { return engine::DateOfMs(engine::Clock::ToLocalMs(utcMs)); }
}  // namespace

void TimeRecord::Load() {
    SaveManager::I().Load(SAVE_KEY, mData);
    // -1 means "never"; the game never writes anything lower, nor -1 days once a start is recorded.
    const int lowest = mData.lastGameTime == -1 ? -1 : 0;
    if (mData.gameDays < lowest) {
        engine::Log::Warning("TimeRecord: saved gameDays " + std::to_string(mData.gameDays) + " is below " +
                             std::to_string(lowest) + "; it loads as " + std::to_string(lowest));
        mData.gameDays = lowest;
    }
    if (mData.signDays < -1) {
        engine::Log::Warning("TimeRecord: saved signDays " + std::to_string(mData.signDays) + " is below -1; it loads as -1");
        mData.signDays = -1;
    }
}
void TimeRecord::Save() { SaveManager::I().Save(SAVE_KEY, mData); }

void TimeRecord::Init() {
    Load();
    const std::int64_t now = engine::Clock::NowUtcMs();
    // A clock set back makes today's date earlier than the last start's: not a new day.
    mIsFirstLoginToday = mData.lastGameTime == -1 || LocalDateOf(now) > LocalDateOf(mData.lastGameTime);
    if (mIsFirstLoginToday) {
        if (mData.gameDays == std::numeric_limits<int>::max()) {
            engine::Log::Warning("TimeRecord: gameDays is at its limit and stays there");
        } else {
            // The first start ever raises -1 to 0, so gameDays reads 0 on the first day and 1 on
            // the second day played.
            ++mData.gameDays;
        }
    }
    // Stamped only after the day test above, which needs the time of the previous start.
    mData.lastGameTime = now;
    mIsDirty = true;
    RefreshSignedToday();
}

void TimeRecord::RefreshSignedToday() {
    mIsSignedToday = mData.nextSignTime != -1 && engine::Clock::NowUtcMs() < mData.nextSignTime;
}

E_SignState TimeRecord::GetSignState(int day) {
    // Worked out again at each query, so a midnight that passes while the game runs opens the next
    // sign-in. With signDays at 2 and today unsigned, days 0 to 2 are Signed, 3 is Signing, 4 to 6
    // are NoSign and 7 is SignOver; once today is signed, the next day reads NoSign.
    RefreshSignedToday();
    if (day <= mData.signDays) return E_SignState::Signed;
    if (day == mData.signDays + 1 && !mIsSignedToday) return E_SignState::Signing;
    if (day >= signMaxDay) return E_SignState::SignOver;
    return E_SignState::NoSign;
}

// Does not test whether today is already signed: each call moves the calendar on, so callers
// should first see Signing from GetSignState.
void TimeRecord::SignDirty() {
    if (mData.signDays == std::numeric_limits<int>::max()) {
        engine::Log::Warning("TimeRecord: signDays is at its limit and stays there");
    } else {
        ++mData.signDays;
    }
    const std::int64_t localNow = engine::Clock::ToLocalMs(engine::Clock::NowUtcMs());
    // The day is cut in local time and converted back afterwards, so signing at 22:00 blocks the
    // next sign-in until local midnight, not for 24 hours.
    const std::int64_t tomorrowLocal = engine::MsOfDate(engine::DateOfMs(localNow)) + VellUtils::TimeStamp::MillisecondPerDay;
    mData.nextSignTime = engine::Clock::FromLocalMs(tomorrowLocal);
    mIsDirty = true;
    RefreshSignedToday();
}

void TimeRecord::CheckSave() {
    if (!mIsDirty) return;
    mIsDirty = false;
    Save();
}

TimeCtrl& TimeCtrl::I() {
    static TimeCtrl instance;
    return instance;
}
