#pragma once
// Millisecond time stamps. "Now" and "Days" count the local wall-clock reading as if it were UTC.
#include <chrono>
#include <cstdint>

namespace VellUtils {

// A clock reading and whether it is local wall-clock time or UTC.
struct DateTime {
    enum class Kind { Local, Utc };
    std::int64_t ms = 0;  // since 1970-01-01 00:00:00 of that clock
    Kind kind = Kind::Local;
};

class TimeStamp {
public:
    static constexpr std::int64_t MillisecondPerDay = 86'400'000;
    static constexpr std::int64_t MillisecondPerHour = 3'600'000;
    static constexpr std::int64_t MillisecondPerMinute = 60'000;
    static constexpr std::int64_t MillisecondPerSecond = 1'000;

    static std::int64_t Now();
    static std::int64_t Days();
    static std::chrono::milliseconds GetTimeSpan(std::int64_t timeStampMS) { return std::chrono::milliseconds(timeStampMS); }
    static DateTime GetDateTime(std::int64_t timeStampMS) { return {timeStampMS, DateTime::Kind::Local}; }
    static std::int64_t GetTimeStampOffsetNow(std::int64_t timeStamp) { return Now() - timeStamp; }
};

// UTC milliseconds of a clock reading; a local reading is converted to UTC first.
std::int64_t ConvertDateTimeToUtc_13(const DateTime& time);

}  // namespace VellUtils
