#include "data/TimeRecord.h"

#include "data/SaveManager.h"
#include "engine/platform/Clock.h"

namespace {
engine::CivilDate LocalDateOf(std::int64_t utcMs) { return engine::DateOfMs(engine::Clock::ToLocalMs(utcMs)); }
}  // namespace

void TimeRecord::Load() { SaveManager::I().Load(SAVE_KEY, mData); }
void TimeRecord::Save() { SaveManager::I().Save(SAVE_KEY, mData); }

void TimeRecord::Init() {
    Load();
    const std::int64_t now = engine::Clock::NowUtcMs();
    // A clock set back makes today's date earlier than the last start's: not a new day.
    mIsFirstLoginToday = mData.lastGameTime == -1 || LocalDateOf(now) > LocalDateOf(mData.lastGameTime);
    if (mIsFirstLoginToday) ++mData.gameDays;
    mData.lastGameTime = now;
    mIsDirty = true;
    RefreshSignedToday();
}

void TimeRecord::RefreshSignedToday() {
    mIsSignedToday = mData.nextSignTime != -1 && engine::Clock::NowUtcMs() < mData.nextSignTime;
}

E_SignState TimeRecord::GetSignState(int day) {
    RefreshSignedToday();
    if (day <= mData.signDays) return E_SignState::Signed;
    if (day == mData.signDays + 1 && !mIsSignedToday) return E_SignState::Signing;
    if (day >= signMaxDay) return E_SignState::SignOver;
    return E_SignState::NoSign;
}

void TimeRecord::SignDirty() {
    ++mData.signDays;
    const std::int64_t localNow = engine::Clock::ToLocalMs(engine::Clock::NowUtcMs());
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
