/*
 * Gives the local clock as milliseconds and as a day number, and converts a DateTime to UTC
 * milliseconds.
 */
#include "data/TimeStamp.h"

#include "engine/platform/Clock.h"

namespace VellUtils {

std::int64_t TimeStamp::Now() { return engine::Clock::ToLocalMs(engine::Clock::NowUtcMs()); }

std::int64_t TimeStamp::Days() {
    const std::int64_t now = Now();
    // Division rounds toward zero, so a negative remainder takes one more day off: -1 ms is day
    // -1, not 0.
    return now / MillisecondPerDay - (now % MillisecondPerDay < 0 ? 1 : 0);
}

std::int64_t ConvertDateTimeToUtc_13(const DateTime& time) {
    return time.kind == DateTime::Kind::Utc ? time.ms : engine::Clock::FromLocalMs(time.ms);
}

}  // namespace VellUtils
