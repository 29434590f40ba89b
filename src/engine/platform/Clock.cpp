/*
 * Reads the system clock and time zone, or the test functions set in their place, and converts
 * between milliseconds and calendar dates. FromLocalMs works through LocalOffsetSeconds, so a test
 * clock changes its answers too. The date functions are plain arithmetic and ask for no zone.
 */
#include "engine/platform/Clock.h"

#include <chrono>
#include <ctime>

namespace engine {
namespace {

std::function<std::int64_t()>& TestNow() {
    static std::function<std::int64_t()> f;
    return f;
}
std::function<std::int64_t(std::int64_t)>& TestOffset() {
    static std::function<std::int64_t(std::int64_t)> f;
    return f;
}

// Rounds down, where C++ division rounds toward zero: -1 ms must fall on day -1 (31 December
// 1969), not on day 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

std::int64_t Clock::NowUtcMs() {
    if (TestNow()) return TestNow()();
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::int64_t Clock::LocalOffsetSeconds(std::int64_t utcMs) {
    if (TestOffset()) return TestOffset()(utcMs);
    if (TestNow()) return 0;  // a test clock without a zone runs on UTC
    const std::time_t t = static_cast<std::time_t>(FloorDiv(utcMs, 1000));
    std::tm local{};
    if (!localtime_r(&t, &local)) return 0;
    return local.tm_gmtoff;
}

std::int64_t Clock::FromLocalMs(std::int64_t localMs) {
    // The offset at the answer is what matters; two rounds settle it except inside a clock change.
    std::int64_t utc = AddMs(localMs, -LocalOffsetSeconds(localMs) * 1000);
    utc = AddMs(localMs, -LocalOffsetSeconds(utc) * 1000);
    return utc;
}

void Clock::SetTestClock(std::function<std::int64_t()> nowUtcMs, std::function<std::int64_t(std::int64_t)> offsetSeconds) {
    TestNow() = std::move(nowUtcMs);
    TestOffset() = std::move(offsetSeconds);
}

// Days from civil dates and back (proleptic Gregorian calendar).
CivilDate DateOfMs(std::int64_t ms) {
    // Days are counted from 1 March of year 0, which puts the leap day at the end of a year. For
    // ms 0: z 719468, era 4, doe 135080, yoe 369, doy 306, mp 10, giving 1970-01-01.
    std::int64_t z = FloorDiv(ms, 86'400'000) + 719468;
    const std::int64_t era = FloorDiv(z, 146097);
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int y = static_cast<int>(yoe + era * 400 + (m <= 2));
    return {y, m, d};
}

std::int64_t MsOfDate(const CivilDate& date) {
    const std::int64_t y = date.year - (date.month <= 2);
    const std::int64_t era = FloorDiv(y, 400);
    const std::int64_t yoe = y - era * 400;
    const std::int64_t mp = date.month > 2 ? date.month - 3 : date.month + 9;
    // The steps of DateOfMs backwards: 1970-01-01 has y 1969, doy 306 and doe 135080, which gives
    // 0. The day is not checked against the month, so 32 January counts as 1 February.
    const std::int64_t doy = (153 * mp + 2) / 5 + date.day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return (era * 146097 + doe - 719468) * 86'400'000;
}

}  // namespace engine
