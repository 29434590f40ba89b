// Each easing curve against its textbook formula, written here in its classic form (not the
// engine's), at sample points and exactly at both ends.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/tween/Ease.h"

using namespace engine;

namespace {

constexpr double kPi = 3.14159265358979323846;
// This is the overshoot in the reference Back curves. The engine's curves are called without an
// overshoot argument in the table test, so their default has to agree with this value to within
// the tolerance.
constexpr double kS = 1.70158;

// Four parabolas of the same steepness are joined where they reach 1. At t = 1 / 2.75 the first
// gives 7.5625 / 7.5625 = 1, and the second gives 7.5625 * (0.5 / 2.75)^2 + 0.75 = 0.25 + 0.75 =
// 1. The branches must be tested in rising order of t, since each one relies on the earlier ones
// having returned.
double Bounce(double t) {
    if (t < 1 / 2.75) return 7.5625 * t * t;
    auto arc = [](double u, double centre, double floor) { return 7.5625 * (u - centre) * (u - centre) + floor; };
    if (t < 2 / 2.75) return arc(t, 1.5 / 2.75, 0.75);
    if (t < 2.5 / 2.75) return arc(t, 2.25 / 2.75, 0.9375);
    return arc(t, 2.625 / 2.75, 0.984375);
}

// The reference works in double, so its own rounding is far below the tolerance used against the
// engine's float result.
struct Curve {
    Ease ease;
    std::function<double(double)> f;
};

// The table needs one row for each member of Ease. The test compares only the number of rows with
// the number of members, so a duplicated row could hide a forgotten one.
const Curve kCurves[] = {
    {Ease::Linear, [](double t) { return t; }},
    {Ease::InSine, [](double t) { return -std::cos(t * kPi / 2) + 1; }},
    {Ease::OutSine, [](double t) { return std::sin(t * kPi / 2); }},
    {Ease::InOutSine, [](double t) { return -0.5 * (std::cos(kPi * t) - 1); }},
    {Ease::InQuad, [](double t) { return t * t; }},
    {Ease::OutQuad, [](double t) { return -t * (t - 2); }},
    {Ease::InOutQuad, [](double t) { t *= 2; return t < 1 ? 0.5 * t * t : -0.5 * ((t - 1) * (t - 3) - 1); }},
    {Ease::InCubic, [](double t) { return t * t * t; }},
    {Ease::OutCubic, [](double t) { t -= 1; return t * t * t + 1; }},
    {Ease::InOutCubic, [](double t) { t *= 2; if (t < 1) return 0.5 * t * t * t; t -= 2; return 0.5 * (t * t * t + 2); }},
    {Ease::InQuart, [](double t) { return t * t * t * t; }},
    {Ease::OutQuart, [](double t) { t -= 1; return -(t * t * t * t - 1); }},
    {Ease::InOutQuart, [](double t) { t *= 2; if (t < 1) return 0.5 * t * t * t * t; t -= 2; return -0.5 * (t * t * t * t - 2); }},
    {Ease::InQuint, [](double t) { return t * t * t * t * t; }},
    {Ease::OutQuint, [](double t) { t -= 1; return t * t * t * t * t + 1; }},
    {Ease::InOutQuint, [](double t) { t *= 2; if (t < 1) return 0.5 * t * t * t * t * t; t -= 2; return 0.5 * (t * t * t * t * t + 2); }},
    {Ease::InExpo, [](double t) { return std::pow(2, 10 * (t - 1)); }},
    {Ease::OutExpo, [](double t) { return -std::pow(2, -10 * t) + 1; }},
    {Ease::InOutExpo, [](double t) { t *= 2; return t < 1 ? 0.5 * std::pow(2, 10 * (t - 1)) : 0.5 * (-std::pow(2, -10 * (t - 1)) + 2); }},
    {Ease::InCirc, [](double t) { return -(std::sqrt(1 - t * t) - 1); }},
    {Ease::OutCirc, [](double t) { t -= 1; return std::sqrt(1 - t * t); }},
    {Ease::InOutCirc, [](double t) { t *= 2; if (t < 1) return -0.5 * (std::sqrt(1 - t * t) - 1); t -= 2; return 0.5 * (std::sqrt(1 - t * t) + 1); }},
    // Period 0.3 (0.45 for in-out), amplitude 1.
    {Ease::InElastic, [](double t) { const double p = 0.3, s = p / 4; t -= 1; return -std::pow(2, 10 * t) * std::sin((t - s) * 2 * kPi / p); }},
    {Ease::OutElastic, [](double t) { const double p = 0.3, s = p / 4; return std::pow(2, -10 * t) * std::sin((t - s) * 2 * kPi / p) + 1; }},
    {Ease::InOutElastic, [](double t) {
         const double p = 0.45, s = p / 4;
         // Progress is mapped from 0..1 to -1..1, which puts the join of the halves at 0. With s =
         // p / 4 the sine there is sin(-pi / 2) = -1, so the first half arrives at 0.5 and the
         // second leaves from -0.5 + 1 = 0.5.
         t = t * 2 - 1;
         if (t < 0) return -0.5 * std::pow(2, 10 * t) * std::sin((t - s) * 2 * kPi / p);
         return 0.5 * std::pow(2, -10 * t) * std::sin((t - s) * 2 * kPi / p) + 1;
     }},
    {Ease::InBack, [](double t) { return t * t * ((kS + 1) * t - kS); }},
    {Ease::OutBack, [](double t) { t -= 1; return t * t * ((kS + 1) * t + kS) + 1; }},
    {Ease::InOutBack, [](double t) {
         // The overshoot is widened for the two half-length swings, to about 2.595. The halves
         // still meet at 0.5 whatever s is: the first ends at 0.5 * ((s + 1) - s), and the second
         // starts at 0.5 * (-(s + 1) + s + 2).
         const double s = kS * 1.525;
         t *= 2;
         if (t < 1) return 0.5 * (t * t * ((s + 1) * t - s));
         t -= 2;
         return 0.5 * (t * t * ((s + 1) * t + s) + 2);
     }},
    {Ease::InBounce, [](double t) { return 1 - Bounce(1 - t); }},
    {Ease::OutBounce, [](double t) { return Bounce(t); }},
    {Ease::InOutBounce, [](double t) { return t < 0.5 ? (1 - Bounce(1 - 2 * t)) * 0.5 : Bounce(2 * t - 1) * 0.5 + 0.5; }},
};

TEST(TweenEase, EveryCurveMatchesItsFormulaAndHitsBothEndsExactly) {
    // A curve added to the enum without a row here stops the test at this point instead of going
    // unchecked.
    ASSERT_EQ(std::size(kCurves), EnumMembers<Ease>().size());
    for (const Curve& c : kCurves) {
        SCOPED_TRACE(std::string(EnumName(c.ease)));
        // The ends are compared exactly and apart from the formulas, because some classic forms
        // miss them. InExpo at 0 gives 2^-10, about 0.00098, where the engine has to return 0.
        EXPECT_EQ(EaseValue(c.ease, 0.f), 0.f);
        EXPECT_EQ(EaseValue(c.ease, 1.f), 1.f);
        for (double t : {0.05, 0.1, 0.25, 0.3, 0.45, 0.5, 0.55, 0.7, 0.75, 0.9, 0.97}) {
            // The formula gets the sample after its conversion to float, so both sides see the
            // same rounded t. Passing the double would add an input difference that steep curves
            // magnify.
            EXPECT_NEAR(EaseValue(c.ease, static_cast<float>(t)), c.f(static_cast<float>(t)), 2e-6) << "t = " << t;
        }
    }
}

TEST(TweenEase, ProgressOutsideZeroToOneIsClamped) {
    // Both curves leave the 0..1 range or swing near their ends, so running the formula on an
    // unclamped progress would not give these exact values.
    EXPECT_EQ(EaseValue(Ease::OutBack, -0.5f), 0.f);
    EXPECT_EQ(EaseValue(Ease::InElastic, 1.5f), 1.f);
    // NaN fails every ordinary comparison, so a clamp has to be written to catch it; the expected
    // result is the start of the curve.
    EXPECT_EQ(EaseValue(Ease::Linear, std::nanf("")), 0.f);
}

TEST(TweenEase, BackOvershootIsAdjustable) {
    // A larger overshoot dips further below 0 early in the in-back curve.
    const float mild = EaseValue(Ease::InBack, 0.2f, 1.f);
    // With overshoot s the curve is t * t * ((s + 1) * t - s). At 0.2 an overshoot of 1 gives 0.04
    // * -0.6 = -0.024, and 3 gives 0.04 * -2.2 = -0.088.
    const float strong = EaseValue(Ease::InBack, 0.2f, 3.f);
    EXPECT_NEAR(mild, 0.2 * 0.2 * (2 * 0.2 - 1), 1e-6);
    EXPECT_LT(strong, mild);
    // Overshoot 0 is a plain cubic.
    EXPECT_NEAR(EaseValue(Ease::InBack, 0.6f, 0.f), 0.216, 1e-6);
}

}  // namespace
