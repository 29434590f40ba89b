#pragma once
// Clock and number texts.
//
// Number formats are the common game-engine ones: "F<n>" fixed with n decimals, "N<n>" the same
// with "," between thousands, "E<n>" exponent form with n decimals and a signed exponent of at
// least three digits (1.2E+015). They round the exact value, halves away from zero. Rounding to
// an integer elsewhere (INTEGER, PERCENTAGE, the plain FormatKMBT text) is halves to even.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Fields.h"

namespace VellUtils {

class StringTool {
public:
    enum class VALUE_TYPE : std::int32_t {
        INTEGER = 0,
        FIXED_2 = 1,
        TIMER = 2,
        TIMER_FULL = 3,
        PERCENTAGE = 4,
        KMBT_FIXED2 = 5,
        THOUSAND_SEPARATOR = 6,
        FIXED_1 = 7,
        CUSTOMER = 8,
    };
    JJ_ENUM_IN_CLASS(VALUE_TYPE, INTEGER, FIXED_2, TIMER, TIMER_FULL, PERCENTAGE, KMBT_FIXED2, THOUSAND_SEPARATOR,
                     FIXED_1, CUSTOMER)

    // "h:mm:ss" (full) or "mm:ss" with total minutes (short). Negative or non-finite times read as 0.
    static std::string ParseTimer(double timer = 0, bool isFullTimer = true);
    static std::string GetRankStringSuffix(int rank);
    // Short number text: MAX, exponent form from 10^15, T/B/M, K from 9999, else the rounded value.
    static std::string FormatKMBT(double _value, std::string_view format = "F2", bool showSymbol = false);
    static std::string Format(double value, VALUE_TYPE type, bool showSymbol = false);

    // value in a number format ("F2", "N0", "E1"...); an unknown format logs an error and uses "F2".
    static std::string FormatNumber(double value, std::string_view format);
};

}  // namespace VellUtils
