/*
 * Maps linear progress to eased progress with closed-form curves and no stored state. EaseValue is
 * the entry point: it settles both ends itself and passes only values strictly between 0 and 1 to
 * Evaluate, which picks the formula. The power and bounce curves share helpers, and their in and
 * in-out forms are mirrored or rescaled from one half.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace engine {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Four parabolas of equal steepness, each shifted to its own centre and raised to its own low
// point: 0, 0.75, 0.9375, 0.984375. They meet at 1, e.g. at t = 1 / 2.75 the first gives 7.5625 /
// 7.5625 = 1.
double OutBounce(double t) {
    constexpr double n = 7.5625, d = 2.75;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5 / d;
        return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}

// Needs n of at least 1: the result starts at x, so n = 0 would also return x. InOutPow therefore
// needs a power of 2 or more.
double Pow(double x, int n) {
    double r = x;
    while (--n > 0) r *= x;
    return r;
}

// The in-out form of a power curve: the in curve on the first half, its mirror on the second.
double InOutPow(double t, int power) {
    // The factor makes both halves meet at 0.5. For power 3, t = 0.25 gives 4 * 0.015625 = 0.0625,
    // and t = 0.75 gives 1 - 0.125 / 2 = 0.9375.
    if (t < 0.5) return Pow(2.0, power - 1) * Pow(t, power);
    return 1 - Pow(-2 * t + 2, power) / 2;
}

// Sine curves in single precision: they run for most tweens every frame, and float is exact
// enough for a 0..1 progress.
constexpr float kHalfPiF = 1.5707963267948966f;
constexpr float kPiF = 3.14159265358979323846f;

double Evaluate(Ease ease, double t, double s) {
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1.f - std::cos(static_cast<float>(t) * kHalfPiF);
        case Ease::OutSine: return std::sin(static_cast<float>(t) * kHalfPiF);
        case Ease::InOutSine: return -(std::cos(kPiF * static_cast<float>(t)) - 1.f) / 2.f;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad: return InOutPow(t, 2);
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1 - Pow(1 - t, 3);
        case Ease::InOutCubic: return InOutPow(t, 3);
        case Ease::InQuart: return Pow(t, 4);
        case Ease::OutQuart: return 1 - Pow(1 - t, 4);
        case Ease::InOutQuart: return InOutPow(t, 4);
        case Ease::InQuint: return Pow(t, 5);
        case Ease::OutQuint: return 1 - Pow(1 - t, 5);
        case Ease::InOutQuint: return InOutPow(t, 5);
        // The exponential curves miss their ends slightly: at t = 0 this is 2^-10, about 0.001.
        // EaseValue's exact ends cover the gap.
        case Ease::InExpo: return std::pow(2.0, 10 * t - 10);
        case Ease::OutExpo: return 1 - std::pow(2.0, -10 * t);
        case Ease::InOutExpo:
            return t < 0.5 ? std::pow(2.0, 20 * t - 10) / 2 : (2 - std::pow(2.0, -20 * t + 10)) / 2;
        case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5 ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                           : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
        case Ease::InElastic: {
            constexpr double c = 2 * kPi / 3;
            return -std::pow(2.0, 10 * t - 10) * std::sin((10 * t - 10.75) * c);
        }
        case Ease::OutElastic: {
            constexpr double c = 2 * kPi / 3;
            return std::pow(2.0, -10 * t) * std::sin((10 * t - 0.75) * c) + 1;
        }
        case Ease::InOutElastic: {
            constexpr double c = 2 * kPi / 4.5;
            return t < 0.5 ? -(std::pow(2.0, 20 * t - 10) * std::sin((20 * t - 11.125) * c)) / 2
                           : std::pow(2.0, -20 * t + 10) * std::sin((20 * t - 11.125) * c) / 2 + 1;
        }
        // Dips below 0 before rising: with s = 1.70158, t = 0.5 gives about -0.088. An s of 0
        // leaves a plain cubic.
        case Ease::InBack: return (s + 1) * t * t * t - s * t * t;
        case Ease::OutBack: {
            const double u = t - 1;
            return 1 + (s + 1) * u * u * u + s * u * u;
        }
        case Ease::InOutBack: {
            const double c = s * 1.525;
            return t < 0.5 ? (4 * t * t * ((c + 1) * 2 * t - c)) / 2
                           : ((2 * t - 2) * (2 * t - 2) * ((c + 1) * (2 * t - 2) + c) + 2) / 2;
        }
        case Ease::InBounce: return 1 - OutBounce(1 - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce: return t < 0.5 ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    return t;
}

}  // namespace

// The negated test also sends a NaN t to 0. Keeping t inside 0..1 matters to the circular curves,
// whose square roots would otherwise get negative arguments.
float EaseValue(Ease ease, float t, float overshoot) {
    // Exact ends, so a finished tween lands exactly on its end value whatever the curve.
    if (!(t > 0.f)) return 0.f;
    if (t >= 1.f) return 1.f;
    return static_cast<float>(Evaluate(ease, t, overshoot));
}

}  // namespace engine
