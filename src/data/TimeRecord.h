#pragma once
// When the game was last started, how many days it was played, and a seven-day sign-in calendar.
#include <cstdint>
#include <memory>

#include "data/TimeData.h"
#include "data/TimeStamp.h"
#include "services/Singleton.h"

enum class E_SignState : int { NoSign = 0, Signed = 1, Signing = 2, SignOver = 3 };

class TimeRecord : public VellUtils::Singleton<TimeRecord> {
public:
    static constexpr const char* SAVE_KEY = "TimeRecord";
    static constexpr int signMaxDay = 7;

    void Init();
    bool isFirstLoginToday() const { return mIsFirstLoginToday; }
    E_SignState GetSignState(int day);
    void SignDirty();
    void CheckSave();
    std::int64_t ConvertDateTimeToUtc_13(const VellUtils::DateTime& time) const {
        return VellUtils::ConvertDateTimeToUtc_13(time);
    }

    TimeData mData;
    bool mIsDirty = false;
    bool mIsFirstLoginToday = false;
    bool mIsSignedToday = false;

private:
    void Load();
    void Save();
    void RefreshSignedToday();
};

// The same conversion, for callers that only want that.
class TimeCtrl {
public:
    static TimeCtrl& I();
    std::int64_t ConvertDateTimeToUtc_13(const VellUtils::DateTime& time) const {
        return VellUtils::ConvertDateTimeToUtc_13(time);
    }
};
