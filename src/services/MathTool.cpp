/*
 * Numeric helpers without shared state: range mapping, snapping to a grid, wrapping, rounding and
 * averages. Most degenerate inputs, such as a zero gap or an empty list, are answered by an early
 * return before the division.
 */
#include "services/MathTool.h"

#include <climits>
#include <cmath>

namespace VellUtils {

int MathTool::RoundToInt(double v) {
    if (std::isnan(v)) return 0;
    const double r = std::nearbyint(v);  // default rounding mode: halves to even
    // The limits are tested before the cast, because converting an out-of-range double to int is
    // undefined behaviour.
    if (r >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (r <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(r);
}

float MathTool::Map(float x, float xMin, float xMax, float yMin, float yMax) {
    return (x - xMin) * (yMax - yMin) / (xMax - xMin) + yMin;
}

int MathTool::Map(int x, int xMin, int xMax, int yMin, int yMax) {
    if (xMax == xMin) return yMin;
    // Differences are taken in 64 bits, as xMax - xMin can exceed the int range. Mapping 5 from
    // 0..10 to 0..5 gives 2.5, which rounds to 2.
    const double v = static_cast<double>(static_cast<std::int64_t>(x) - xMin) *
                         static_cast<double>(static_cast<std::int64_t>(yMax) - yMin) /
                         static_cast<double>(static_cast<std::int64_t>(xMax) - xMin) +
                     yMin;
    return RoundToInt(v);
}

double MathTool::Lerp(double a, double b, double t) {
    if (t < 0 || t > 1) t = 0;
    return a + (b - a) * t;
}

std::int64_t MathTool::GetNextPowerOfTwo(int value) {
    if (value <= 0) return 1;
    // 64 bits leave room for the result above 2^30, where the next power, 2^31, no longer fits an
    // int.
    std::int64_t p = 1;
    while (p < value) p <<= 1;
    return p;
}

float MathTool::MapScaler(float value) { return value > 0 ? value + 1 : 1 / (std::fabs(value) + 1); }

float MathTool::SnapTo(float input, float gap, float start) {
    if (gap == 0) return input;
    return start + gap * std::nearbyint((input - start) / gap);
}

float MathTool::SnapToFloor(float input, float gap, float start) {
    if (gap == 0) return input;
    return start + gap * std::floor((input - start) / gap);
}

float MathTool::SnapToCeil(float input, float gap, float start) {
    if (gap == 0) return input;
    return start + gap * std::ceil((input - start) / gap);
}

int MathTool::Wrap(int value, int min, int max) {
    if (max <= min) return 0;
    const std::int64_t span = static_cast<std::int64_t>(max) - min;
    std::int64_t off = (static_cast<std::int64_t>(value) - min) % span;
    // The remainder of a negative number is negative in C++: wrapping -1 into [0, 3) gives -1
    // here, then 2.
    if (off < 0) off += span;
    return static_cast<int>(min + off);
}

float MathTool::Percent(float a, float b, float start) {
    if (a > b || b < start) return 1;
    if (a < start) return 0;
    // Here start <= a <= b; with b == 0 that is a == b == start, which is complete, not 0 / 0.
    if (b == 0) return 1;
    return (a - start) / b;
}

float MathTool::Average(const std::vector<float>& values) {
    if (values.empty()) return 0;
    double sum = 0;
    for (float v : values) sum += v;
    return static_cast<float>(sum / static_cast<double>(values.size()));
}

int MathTool::Average(const std::vector<int>& values) {
    if (values.empty()) return 0;
    std::int64_t sum = 0;
    for (int v : values) sum += v;
    // Integer division drops the fraction towards zero, so {1, 2} averages to 1 and {-1, -2} to
    // -1.
    return static_cast<int>(sum / static_cast<std::int64_t>(values.size()));
}

}  // namespace VellUtils
