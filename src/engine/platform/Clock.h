#pragma once
// Wall-clock time and the local time zone, replaceable by a test clock so day boundaries and
// time zones are tested without waiting.
#include <cstdint>
#include <functional>

namespace engine {

class Clock {
public:
    // Milliseconds since 1970-01-01 00:00:00 UTC.
    static std::int64_t NowUtcMs();
    // Seconds to add to a UTC time to get the local wall-clock time at that moment.
    static std::int64_t LocalOffsetSeconds(std::int64_t utcMs);
    // The local wall-clock reading of a UTC time, counted as milliseconds since the epoch as if the
    // local clock were UTC.
    // Saturates at the 64-bit limits: a stored time near them comes from outside.
    static std::int64_t ToLocalMs(std::int64_t utcMs) { return AddMs(utcMs, LocalOffsetSeconds(utcMs) * 1000); }
    // The UTC time of a local wall-clock reading (the inverse of ToLocalMs; for a time that a clock
    // change makes occur twice, the earlier one).
    static std::int64_t FromLocalMs(std::int64_t localMs);

    // A test clock: the given functions replace the system's; empty functions restore it.
    static void SetTestClock(std::function<std::int64_t()> nowUtcMs,
                             std::function<std::int64_t(std::int64_t)> offsetSeconds = {});
    static void UseSystemClock() { SetTestClock({}, {}); }

    // a + b, held at the nearest 64-bit limit instead of wrapping.
    static std::int64_t AddMs(std::int64_t a, std::int64_t b) {
        std::int64_t sum = 0;
        if (!__builtin_add_overflow(a, b, &sum)) return sum;
        return b > 0 ? INT64_MAX : INT64_MIN;
    }
};

// Civil date helpers on milliseconds counted from the epoch (no zone involved).
struct CivilDate {
    int year = 1970, month = 1, day = 1;
    bool operator==(const CivilDate&) const = default;
    auto operator<=>(const CivilDate&) const = default;
};
CivilDate DateOfMs(std::int64_t ms);
std::int64_t MsOfDate(const CivilDate& date);  // midnight starting that date

}  // namespace engine
