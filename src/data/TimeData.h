#pragma once
// The daily time record as saved: every field -1 until set.
#include <cstdint>

#include "engine/core/Fields.h"

struct TimeData {
    std::int64_t lastGameTime = -1;  // UTC ms of the last start
    int gameDays = -1;               // raised at each first start of a day
    std::int64_t nextSignTime = -1;  // UTC ms of the local midnight ending the last sign-in day
    int signDays = -1;               // last signed day of the calendar, from 0
    JJ_FIELDS(TimeData, lastGameTime, gameDays, nextSignTime, signDays)
};
