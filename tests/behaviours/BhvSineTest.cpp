// Periodic waves: the shapes, the phase over uneven frames, and what each variant drives.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "support/EngineFixture.h"
#include "behaviours/BhvSine.h"
#include "behaviours/MaterialSineColor.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "services/MyRandom.h"

using namespace engine;
using Wave = SineBase::Wave;
using Movement = BhvSine::Movement;

namespace {

// Checks periodic waves in two layers: the pure shape function SineBase::Evaluate, and the
// components that advance a phase each frame and write the result to a transform or a material
// colour. MakeSine builds a component on an inactive object; a test then sets the starting
// transform and activates the object, which fixes the phase and the base value the wave swings
// around. From there either Frames advances the phase by time or setPase jumps to a fraction of
// the cycle and applies it at once.
constexpr float kPi = std::numbers::pi_v<float>;

class BhvSineTest : public jjtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        E().maximumDeltaTime = 1.f;
        VellUtils::MyRandom::SetSeed(7);
    }
    // Configured while dormant, so Init (when the component is created) sees the settings.
    BhvSine* MakeSine(Movement m, Wave w, float period, float magnitude, float periodOffset = 0.f) {
        go = GameObject::Create("sine");
        go->SetActive(false);
        auto* s = go->AddComponent<BhvSine>();
        s->movement = m;
        s->wave = w;
        s->period = period;
        s->SetMagnitude(magnitude);
        s->periodOffset = periodOffset;
        return s;
    }
    GameObject* go = nullptr;
};

struct ShapeCase {
    Wave wave;
    float x;
    float expected;
};

TEST_F(BhvSineTest, WaveShapesOverOneCycle) {
    // Over one cycle the triangle starts at 0, peaks at a quarter and bottoms at three quarters.
    // The sawtooth climbs from -1 as x / pi - 1, giving 0.5 at 3pi/2, and its reverse falls as 1 -
    // x / pi. The square is low before pi and high from pi on. An unknown wave value gives 0.
    const ShapeCase cases[] = {
        {Wave::sine, kPi / 2, 1.f},
        {Wave::sine, 3 * kPi / 2, -1.f},
        {Wave::triangle, 0.f, 0.f},
        {Wave::triangle, kPi / 4, 0.5f},
        {Wave::triangle, kPi / 2, 1.f},
        {Wave::triangle, kPi, 0.f},
        {Wave::triangle, 3 * kPi / 2, -1.f},
        {Wave::triangle, 7 * kPi / 4, -0.5f},
        {Wave::sawtooth, 0.f, -1.f},
        {Wave::sawtooth, kPi, 0.f},
        {Wave::sawtooth, 3 * kPi / 2, 0.5f},
        {Wave::reverseSawtooth, kPi / 2, 0.5f},
        {Wave::square, kPi / 2, -1.f},
        {Wave::square, kPi, 1.f},
        {Wave::square, 3 * kPi / 2, 1.f},
        // Phases outside one cycle are taken modulo 2pi, negative ones too.
        {Wave::sawtooth, -kPi / 2, 0.5f},
        {Wave::triangle, 2 * kPi + kPi / 4, 0.5f},
        {static_cast<Wave>(9), 1.f, 0.f},
    };
    for (const ShapeCase& c : cases) {
        EXPECT_NEAR(SineBase::Evaluate(c.wave, c.x), c.expected, 1e-5f)
            << static_cast<int>(c.wave) << " at " << c.x;
    }
}

TEST_F(BhvSineTest, ValueReturnsToItsStartAfterOnePeriodOfUnevenFrames) {
    auto* s = MakeSine(Movement::value, Wave::sine, 4.f, 2.f, 0.5f);
    go->SetActive(true);
    const float start = SineBase::Evaluate(Wave::sine, s->i) * s->mag;
    // An offset of 0.5 s in a period of 4 s is an eighth of a cycle, so the phase starts at pi/4.
    ASSERT_NEAR(start, 2.f * std::sin(kPi / 4), 1e-5f);
    const double steps[] = {0.01, 0.02, 0.03, 0.04};
    // The four steps add up to 0.1 s and run 40 times. Unequal steps show that the phase follows
    // elapsed time and not the number of frames.
    for (int k = 0; k < 160; ++k) Frames(1, steps[k % 4]);  // 4 s in all
    EXPECT_NEAR(s->GetValue(), start, 1e-3f);
    EXPECT_GE(s->i, 0.f);
    // The phase is kept within one cycle, 2pi excluded, so it does not grow and lose float
    // precision over a long run.
    EXPECT_LT(s->i, SineBase::_2pi);
}

TEST_F(BhvSineTest, ZeroPeriodHoldsTheWaveAtPhaseZero) {
    for (Wave w : {Wave::sine, Wave::triangle, Wave::sawtooth, Wave::square}) {
        Engine::Reset();
        E().maximumDeltaTime = 1.f;
        auto* s = MakeSine(Movement::value, w, 0.f, 3.f, 1.f);
        go->SetActive(true);
        Frames(30, 0.07);
        // A period of zero can't be divided by, so the phase stays at 0 and the start offset of 1
        // is ignored too. The output need not be 0: the sawtooth rests at -1 x 3 = -3.
        EXPECT_FLOAT_EQ(s->GetValue(), SineBase::Evaluate(w, 0.f) * 3.f) << static_cast<int>(w);
        EXPECT_EQ(s->i, 0.f);
    }
}

TEST_F(BhvSineTest, SquareWaveIsLowForTheFirstHalfOfEveryCycle) {
    auto* s = MakeSine(Movement::value, Wave::square, 1.f, 2.f);
    go->SetActive(true);
    double t = 0;
    for (int f = 0; f < 300; ++f) {
        Frames(1, 0.01);
        t += 0.01;
        const double inCycle = std::fmod(t, 1.0);
        // Keep clear of the switching instants, where float rounding decides.
        if (std::fabs(inCycle - 0.5) < 0.02 || inCycle < 0.02 || inCycle > 0.98) continue;
        EXPECT_FLOAT_EQ(s->GetValue(), inCycle < 0.5 ? -2.f : 2.f) << "t " << t;
    }
}

TEST_F(BhvSineTest, NegativeStartOffsetKeepsTheOutputWithinTheMagnitude) {
    auto* s = MakeSine(Movement::value, Wave::sawtooth, 2.f, 1.f, -0.5f);
    go->SetActive(true);
    // -0.5 s of a 2 s period is -pi/2, brought into the cycle as 3pi/2.
    EXPECT_NEAR(s->i, 1.5f * kPi, 1e-4f);
    // The sawtooth is linear, so an unwrapped phase would show: at -pi/2 it would give -1.5. The
    // 2.6 s run is longer than one period and so crosses the wrap as well.
    for (int f = 0; f < 200; ++f) {
        Frames(1, 0.013);
        ASSERT_GE(s->GetValue(), -1.f);
        ASSERT_LE(s->GetValue(), 1.f);
    }
}

TEST_F(BhvSineTest, VerticalWaveRidesOnTopOfOutsideMotion) {
    auto* s = MakeSine(Movement::vertical, Wave::sine, 1.f, 0.5f);
    go->transform()->SetLocalPosition({3, 2, 0});
    go->SetActive(true);
    Frames(10, 0.02);
    EXPECT_NEAR(go->transform()->localPosition().y, 2.f + s->GetValue(), 1e-5f);
    // Something else lifts the object by 1 between frames.
    go->transform()->Translate({0, 1, 0});
    for (int f = 0; f < 40; ++f) {
        Frames(1, 0.02);
        // The outside shift has to be taken into the base, which moves from 2 to 3. Writing the
        // old base plus the wave would pull the object back down on the next frame.
        ASSERT_NEAR(go->transform()->localPosition().y, 3.f + s->GetValue(), 1e-5f);
    }
    EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 3.f);
    EXPECT_NEAR(s->initialValue, 3.f, 1e-5f);
}

TEST_F(BhvSineTest, PitchWaveNeverWritesAnAngleOutsideMinus90To90) {
    // A wave of 60 around a base of 70 asks for pitches from 10 to 130, so it passes 90 in each
    // cycle.
    auto* s = MakeSine(Movement::eulerX, Wave::sine, 1.f, 60.f);
    go->transform()->SetLocalEulerAngles({70, 0, 0});
    go->SetActive(true);
    bool folded = false;
    for (int f = 0; f < 120; ++f) {
        Frames(1, 1.0 / 60);
        float pitch = go->transform()->localEulerAngles().x;
        if (pitch > 180) pitch -= 360;
        ASSERT_GE(pitch, -90.f - 1e-3f);
        ASSERT_LE(pitch, 90.f + 1e-3f);
        // This sum is the angle before folding. It proves that the limit was really exceeded,
        // without which the range checks above would show nothing.
        if (s->initialValue + s->GetValue() > 90.f) folded = true;
    }
    EXPECT_TRUE(folded) << "the wave went past 90 and was folded back";
    // Folding moves the angle by multiples of 180 until it fits: 120 - 180 = -60 and -100 + 180 =
    // 80, while 90 itself is left alone.
    EXPECT_FLOAT_EQ(BhvSine::FoldPitch(120.f), -60.f);
    EXPECT_FLOAT_EQ(BhvSine::FoldPitch(-100.f), 80.f);
    EXPECT_FLOAT_EQ(BhvSine::FoldPitch(350.f), -10.f);
    EXPECT_FLOAT_EQ(BhvSine::FoldPitch(90.f), 90.f);
}

TEST_F(BhvSineTest, ScaleWavesWriteAllAxesOrJustTheirOwn) {
    auto* all = MakeSine(Movement::scale, Wave::sine, 1.f, 0.5f);
    go->transform()->SetLocalScale({2, 3, 4});
    go->SetActive(true);
    all->setPase(0.25f);
    // The uniform variant takes x as its base and writes 2 + 0.5 to all three axes, so the
    // differing y and z are replaced.
    EXPECT_EQ(go->transform()->localScale(), Vector3(2.5f));

    auto* one = MakeSine(Movement::scaleY, Wave::sine, 1.f, 0.5f);
    go->transform()->SetLocalScale({2, 3, 4});
    go->SetActive(true);
    one->setPase(0.75f);
    // At three quarters of the cycle the sine is -1, so y becomes 3 - 0.5 and the other axes keep
    // their values.
    EXPECT_EQ(go->transform()->localScale(), Vector3(2, 2.5f, 4));
    // Switching what it drives takes the new property's present value as its base.
    one->SetMovement(Movement::scaleZ);
    one->setPase(0.25f);
    EXPECT_EQ(go->transform()->localScale(), Vector3(2, 2.5f, 4.5f));
}

TEST_F(BhvSineTest, YawWaveTurnsAboutTheStartAngle) {
    auto* s = MakeSine(Movement::eulerY, Wave::sine, 2.f, 20.f);
    go->transform()->SetLocalEulerAngles({0, 10, 0});
    go->SetActive(true);
    s->setPase(0.75f);  // -20
    // 10 - 20 = -10 may be reported as 350; DeltaAngle from 0 gives the signed angle back.
    EXPECT_NEAR(DeltaAngle(0.f, go->transform()->localEulerAngles().y), -10.f, 1e-3f);
    s->setPase(0.25f);
    EXPECT_NEAR(go->transform()->localEulerAngles().y, 30.f, 1e-3f);
}

TEST_F(BhvSineTest, UnknownMovementIsReportedAndWritesNothing) {
    LogCapture log;
    auto* s = MakeSine(static_cast<Movement>(42), Wave::sine, 1.f, 1.f);
    go->transform()->SetLocalPosition({1, 2, 3});
    go->SetActive(true);
    Frames(5);
    // Five frames produce one log line, so the report is not repeated per frame. The wave itself
    // goes on running, as the nonzero value below shows.
    EXPECT_EQ(log.Count("Invalid sin movement type"), 1);
    EXPECT_EQ(go->transform()->localPosition(), Vector3(1, 2, 3));
    EXPECT_NE(s->GetValue(), 0.f);
}

TEST_F(BhvSineTest, RandomMagnitudeAddsUpToItsRange) {
    auto* s = MakeSine(Movement::value, Wave::sine, 1.f, 1.f);
    s->magnitudeRandom = 0.5f;
    for (int k = 0; k < 50; ++k) {
        // Each call starts again from 2 and adds a fresh random part of at most 0.5. If the parts
        // piled up, mag would leave the range within these 50 calls. magnitude() still returns the
        // plain 2.
        s->SetMagnitude(2.f);
        ASSERT_GE(s->mag, 2.f);
        ASSERT_LE(s->mag, 2.5f);
    }
    EXPECT_FLOAT_EQ(s->magnitude(), 2.f);
}

TEST_F(BhvSineTest, MaterialColourRunsFromItsOwnColourAtTheBottomToTheTargetAtTheTop) {
    auto* g = GameObject::Create("mesh");
    g->SetActive(false);
    auto* r = g->AddComponent<SpriteRenderer>();
    // Set before activation, because the component takes the material's colour at that point as
    // the lower end of its blend.
    r->material().color = Color::Blue();
    auto* c = g->AddComponent<MaterialSineColor>();
    c->period = 2.f;
    g->SetActive(true);
    EXPECT_EQ(c->currentColor, Color::Blue());
    EXPECT_FLOAT_EQ(c->periodOffset, -1.f);
    EXPECT_EQ(c->i, 0.f);
    EXPECT_FLOAT_EQ(c->mag, 1.f);
    c->setPase(0.25f);
    EXPECT_EQ(r->material().color, Color::Red());
    c->setPase(0.75f);
    EXPECT_EQ(r->material().color, Color::Blue());
    c->setPase(0.f);
    // The wave from -1 to 1 is mapped to a blend from 0 to 1, so at phase 0 the colour lies
    // halfway between blue and red.
    EXPECT_EQ(r->material().color, Color(0.5f, 0, 0.5f, 1));
    Frames(1, 0.5);  // a quarter of the period: the top
    EXPECT_EQ(r->material().color, Color::Red());
}

}  // namespace
