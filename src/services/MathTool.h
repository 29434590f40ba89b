#pragma once
// Small maths helpers. Rounding to integers is to the nearest, halves to even.
#include <cstdint>
#include <vector>

namespace VellUtils {

class MathTool {
public:
    // Linear map of x from [xMin, xMax] to [yMin, yMax], not clamped.
    static float Map(float x, float xMin, float xMax, float yMin, float yMax);
    // The same rounded to an integer; yMin when the source range is empty.
    static int Map(int x, int xMin, int xMax, int yMin, int yMax);
    // a + (b - a) * t, where a t outside [0, 1] counts as 0.
    static double Lerp(double a, double b, double t);
    // value when a power of two, else the next power of two above it; 1 for 0 or less.
    static std::int64_t GetNextPowerOfTwo(int value);
    // value + 1 for positive values, 1 / (|value| + 1) otherwise.
    static float MapScaler(float value);
    // start + gap * round((input - start) / gap); input unchanged when gap is 0.
    static float SnapTo(float input, float gap, float start = 0);
    static float SnapToFloor(float input, float gap, float start = 0);
    static float SnapToCeil(float input, float gap, float start = 0);
    // value brought into [min, max); 0 when max is not above min.
    static int Wrap(int value, int min, int max);
    // 1 when a > b or b < start, 0 when a < start, else (a - start) / b.
    static float Percent(float a, float b, float start = 0);
    static float Average(const std::vector<float>& values);
    static int Average(const std::vector<int>& values);
    // Nearest integer, halves to even, saturated to the int range (0 for NaN).
    static int RoundToInt(double v);
};

}  // namespace VellUtils
