/*
 * Turns numbers into display text: fixed, grouped, exponent, timer, percentage and unit-suffixed
 * forms. Format picks the form by VALUE_TYPE and FormatNumber by a format string; both end in
 * snprintf through Printf. The F, N and E forms round exact halves away from zero, by nudging the
 * value before printing, while RoundedText takes halves to even. There is no shared state, so
 * calls may come in any order.
 */
#include "services/StringTool.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Log.h"

namespace VellUtils {
namespace {

// snprintf reports the full length even when it cuts the text off, so a long result is printed
// again into a string of that size. The extra byte holds the terminator and is trimmed afterwards.
std::string Printf(const char* fmt, int precision, double v) {
    char buf[512];
    const int n = std::snprintf(buf, sizeof buf, fmt, precision, v);
    if (n >= 0 && static_cast<std::size_t>(n) < sizeof buf) return std::string(buf, static_cast<std::size_t>(n));
    std::string big(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(big.data(), big.size(), fmt, precision, v);
    big.resize(static_cast<std::size_t>(n));
    return big;
}

// Whether v lies exactly halfway between two multiples of 10^-decimals. With v = m * 2^e and m
// odd, v * 10^d has a fraction of exactly one half only when e == -(d + 1), and for negative d
// only when 5^-d also divides m.
bool IsExactTie(double v, int decimals) {
    if (v == 0 || !std::isfinite(v)) return false;
    int exp = 0;
    const double f = std::frexp(std::fabs(v), &exp);
    // Scales the 53-bit fraction to an integer; the loop then strips factors of two until m is
    // odd. For 0.125 this ends at m = 1, e = -3, a tie at two decimals.
    auto m = static_cast<std::uint64_t>(std::ldexp(f, 53));
    int e = exp - 53;
    while ((m & 1) == 0) {
        m >>= 1;
        ++e;
    }
    if (e != -(decimals + 1)) return false;
    if (decimals >= 0) return true;
    std::uint64_t p = 1;
    // Builds 5^-decimals, stopping once it would exceed m, which also prevents overflow. 250 at -2
    // decimals is 125 * 2^1, and 25 divides 125, so it is a tie between 200 and 300.
    for (int i = 0; i < -decimals; ++i) {
        if (p > m / 5) return false;
        p *= 5;
    }
    return m % p == 0;
}

// printf rounds ties to even; these formats round them away from zero.
double AwayFromTie(double v, int decimals) {
    // One representable step outward is enough to leave the tie: 0.125 at two decimals prints 0.13
    // instead of 0.12.
    return IsExactTie(v, decimals) ? std::nextafter(v, v > 0 ? HUGE_VAL : -HUGE_VAL) : v;
}

std::string NonFinite(double v) {
    if (std::isnan(v)) return "NaN";
    return v > 0 ? "Infinity" : "-Infinity";
}

std::string DropNegativeZero(std::string s) {
    // Only a text made up of zeros loses its sign: "-0.00" becomes "0.00", "-0.01" stays.
    if (s.size() > 1 && s[0] == '-' && s.find_first_not_of("0.", 1) == std::string::npos) s.erase(0, 1);
    return s;
}

std::string Fixed(double v, int decimals) {
    if (!std::isfinite(v)) return NonFinite(v);
    return DropNegativeZero(Printf("%.*f", decimals, AwayFromTie(v, decimals)));
}

std::string Grouped(double v, int decimals) {
    std::string s = Fixed(v, decimals);
    if (!std::isfinite(v)) return s;
    const std::size_t begin = s[0] == '-' ? 1 : 0;
    std::size_t end = s.find('.');
    if (end == std::string::npos) end = s.size();
    // Working leftwards from the point keeps the remaining positions valid after each insert;
    // begin stops a comma from landing right after the minus sign.
    for (std::size_t i = end; i > begin + 3; i -= 3) s.insert(i - 3, 1, ',');
    return s;
}

std::string Exponent(double v, int decimals, char letter) {
    if (!std::isfinite(v)) return NonFinite(v);
    std::string s = Printf("%.*e", decimals, v);
    // Redo with the tie rule at the decimal position that the exponent gives.
    const std::size_t epos = s.find('e');
    const int exp10 = std::atoi(s.c_str() + epos + 1);
    // 1250 with one decimal has exponent 3, so the tie is tested at position 1 - 3 = -2 and the
    // mantissa becomes 1.3.
    if (IsExactTie(v, decimals - exp10)) s = Printf("%.*e", decimals, AwayFromTie(v, decimals - exp10));
    const std::size_t at = s.find('e');
    const std::string mantissa = s.substr(0, at);
    const char sign = s[at + 1];
    std::string digits = s.substr(at + 2);
    // The exponent has at least three digits: "03" becomes "003".
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    return mantissa + letter + sign + digits;
}

// Rounded to an integer, halves to even, written in full (no int range limit).
std::string RoundedText(double v) {
    if (!std::isfinite(v)) return NonFinite(v);
    // Adding 0.0 turns a negative zero into a plain one, so -0.4 gives "0".
    return Printf("%.*f", 0, std::nearbyint(v) + 0.0);
}

std::string TwoDigits(double v) {
    std::string s = Printf("%.*f", 0, v);
    return v < 10 ? "0" + s : s;
}

// v selects the unit while value is what gets printed. FormatKMBT passes the magnitude as v,
// Format the signed value, so negatives from Format are written in full.
std::string Kmbt(double value, double v, double maxValue, std::string_view format, bool floatRounding) {
    if (std::isnan(value)) return "NaN";
    if (v >= maxValue) return "MAX";
    if (v >= 1e15) {
        // 1.2E+015 is shown as 1.2E15.
        std::string s = StringTool::FormatNumber(value, "E1");
        const std::size_t at = s.find('E');
        std::size_t digits = at + 1;
        if (digits < s.size() && s[digits] == '+') s.erase(digits, 1);
        while (digits + 1 < s.size() && s[digits] == '0') s.erase(digits, 1);
        return s;
    }
    if (v >= 1e12) return StringTool::FormatNumber(value / 1e12, format) + "T";
    if (v >= 1e9) return StringTool::FormatNumber(value / 1e9, format) + "B";
    if (v >= 1e6) return StringTool::FormatNumber(value / 1e6, format) + "M";
    // 9998 stays "9998", while 9999 with F2 becomes "10.00K".
    if (v >= 9999) return StringTool::FormatNumber(value / 1000, format) + "K";
    // Narrowing to float can create a half: 2.50000001 becomes 2.5 and prints "2", not "3".
    return RoundedText(floatRounding ? static_cast<double>(static_cast<float>(value)) : value);
}

}  // namespace

std::string StringTool::FormatNumber(double value, std::string_view format) {
    char kind = 0;
    // -1 means no precision was given, so each format applies its own default.
    int decimals = -1;
    if (!format.empty()) {
        kind = format[0];
        if (format.size() > 1) {
            decimals = 0;
            for (char c : format.substr(1)) {
                // The limit is tested before the next digit is added, so 999 is the largest
                // precision accepted. A rejected format falls through to the logged F2 case.
                if (c < '0' || c > '9' || decimals > 99) {
                    kind = 0;
                    break;
                }
                decimals = decimals * 10 + (c - '0');
            }
        }
    }
    switch (kind) {
        case 'F':
        case 'f':
            return Fixed(value, decimals < 0 ? 2 : decimals);
        case 'N':
        case 'n':
            return Grouped(value, decimals < 0 ? 2 : decimals);
        case 'E':
        case 'e':
            return Exponent(value, decimals < 0 ? 6 : decimals, kind);
        default:
            engine::Log::Error("StringTool: unknown number format \"" + std::string(format) + "\", F2 used");
            return Fixed(value, 2);
    }
}

std::string StringTool::ParseTimer(double timer, bool isFullTimer) {
    // Negative, infinite and NaN times all show as zero.
    if (!std::isfinite(timer) || timer < 0) timer = 0;
    const double h = std::floor(timer / 3600);
    const double m = std::floor(std::fmod(timer, 3600) / 60);
    const double s = std::floor(std::fmod(timer, 60));
    // Seconds are cut, not rounded: 3725.9 gives "1:02:05" here and "62:05" in the short form.
    if (isFullTimer) return Printf("%.*f", 0, h) + ":" + TwoDigits(m) + ":" + TwoDigits(s);
    return TwoDigits(h * 60 + m) + ":" + TwoDigits(s);
}

std::string StringTool::GetRankStringSuffix(int rank) {
    if (rank <= 1) return "st";
    if (rank == 2) return "nd";
    if (rank == 3) return "rd";
    return "th";
}

std::string StringTool::FormatKMBT(double _value, std::string_view format, bool showSymbol) {
    std::string s = Kmbt(_value, std::fabs(_value), DBL_MAX, format, false);
    // Zero gets no plus here, whereas Format does give it one.
    return showSymbol && _value > 0 ? "+" + s : s;
}

std::string StringTool::Format(double value, VALUE_TYPE type, bool showSymbol) {
    std::string s;
    switch (type) {
        case VALUE_TYPE::INTEGER: s = RoundedText(value); break;
        case VALUE_TYPE::FIXED_2: s = FormatNumber(value, "F2"); break;
        case VALUE_TYPE::FIXED_1: s = FormatNumber(value, "F1"); break;
        case VALUE_TYPE::TIMER: s = ParseTimer(value, false); break;
        case VALUE_TYPE::TIMER_FULL: s = ParseTimer(value, true); break;
        case VALUE_TYPE::PERCENTAGE: s = RoundedText(value * 100) + "%"; break;
        case VALUE_TYPE::KMBT_FIXED2: s = Kmbt(value, value, FLT_MAX, "F2", true); break;
        case VALUE_TYPE::THOUSAND_SEPARATOR: s = FormatNumber(value, "N0"); break;
        // A type not listed gives "" without a sign.
        default: return s;
    }
    return showSymbol && value >= 0 ? "+" + s : s;
}

}  // namespace VellUtils
