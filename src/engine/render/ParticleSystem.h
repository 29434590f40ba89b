#pragma once
// Particle effects: emitted over time and in bursts from a cone or circle, moved by speed,
// gravity and drag, coloured and sized over their lifetime, drawn as textured quads in sorting
// order. Play, Stop and Clear reach the systems on child objects too (unless told otherwise).
// The world is 2D: a cone emits around the system's local +y, a circle in its local x-y plane.
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "engine/render/Curves.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

namespace detail {
// A particle system reseeds at every restart and draws a few numbers per particle: a generator
// with a tiny state (PCG32) instead of a Mersenne twister's 2.5 KB refilled after each seed.
class ParticleRng {
public:
    using result_type = std::uint32_t;
    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return 0xFFFFFFFFu; }
    void seed(std::uint32_t s) {
        state_ = 0;
        (*this)();
        state_ += s;
        (*this)();
    }
    result_type operator()() {
        const std::uint64_t old = state_;
        state_ = old * 6364136223846793005ull + 1442695040888963407ull;
        const auto x = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
        const auto rot = static_cast<std::uint32_t>(old >> 59u);
        return (x >> rot) | (x << ((32u - rot) & 31u));
    }

private:
    std::uint64_t state_ = 0x853C49E6748FEA9Bull;
};
}  // namespace detail

// A value chosen per particle: a constant, a random pick between two constants, a curve over
// the normalised time (times a multiplier), or a random pick between two curves.
struct MinMaxCurve {
    enum class Mode { Constant, TwoConstants, Curve, TwoCurves };
    Mode mode = Mode::Constant;
    float constant = 0;
    float constantMin = 0, constantMax = 0;
    AnimationCurve curve, curveMin, curveMax;
    float curveMultiplier = 1;

    MinMaxCurve() = default;
    MinMaxCurve(float value) : constant(value) {}  // NOLINT: reads like the number it holds
    static MinMaxCurve TwoConstants(float a, float b) {
        MinMaxCurve c;
        c.mode = Mode::TwoConstants;
        c.constantMin = a;
        c.constantMax = b;
        return c;
    }
    static MinMaxCurve FromCurve(AnimationCurve curve, float multiplier = 1) {
        MinMaxCurve c;
        c.mode = Mode::Curve;
        c.curve = std::move(curve);
        c.curveMultiplier = multiplier;
        return c;
    }
    static MinMaxCurve TwoCurves(AnimationCurve a, AnimationCurve b, float multiplier = 1) {
        MinMaxCurve c;
        c.mode = Mode::TwoCurves;
        c.curveMin = std::move(a);
        c.curveMax = std::move(b);
        c.curveMultiplier = multiplier;
        return c;
    }
    // t: normalised time (0..1) for the curve forms; pick: 0..1 between the two forms.
    float Evaluate(float t, float pick = 0.5f) const;
};

// A colour chosen per particle: one colour, a random blend of two, or a gradient
// (evaluated over the particle's life for colour over lifetime, at random for start colours).
struct MinMaxGradient {
    enum class Mode { Color, TwoColors, Gradient, TwoGradients };
    Mode mode = Mode::Color;
    engine::Color color = engine::Color::White();
    engine::Color colorMin = engine::Color::White(), colorMax = engine::Color::White();
    engine::Gradient gradient, gradientMin, gradientMax;

    MinMaxGradient() = default;
    MinMaxGradient(const engine::Color& c) : color(c) {}  // NOLINT
    MinMaxGradient(engine::Gradient g) : mode(Mode::Gradient), gradient(std::move(g)) {}  // NOLINT
    static MinMaxGradient TwoColors(const engine::Color& a, const engine::Color& b) {
        MinMaxGradient g;
        g.mode = Mode::TwoColors;
        g.colorMin = a;
        g.colorMax = b;
        return g;
    }
    engine::Color Evaluate(float t, float pick = 0.5f) const;
};

enum class ParticleSystemStopAction { None, Disable, Destroy, Callback };
enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };
enum class ParticleSystemSimulationSpace { Local, World };
enum class ParticleSystemShapeType { Cone, Circle, Point };

class ParticleSystem : public Renderer {
public:
    JJ_COPYABLE(ParticleSystem)
    ParticleSystem();

    struct MainModule {
        float duration = 5;
        bool loop = true;
        MinMaxCurve startDelay = 0.f;
        MinMaxCurve startLifetime = 5.f;
        MinMaxCurve startSpeed = 5.f;
        MinMaxCurve startSize = 1.f;
        MinMaxCurve startRotation = 0.f;  // degrees
        MinMaxGradient startColor = Color::White();
        // Times the standard 9.81 units/s^2 downward.
        MinMaxCurve gravityModifier = 0.f;
        float simulationSpeed = 1;
        bool useUnscaledTime = false;
        ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
        int maxParticles = 1000;
        bool playOnAwake = true;
        // What happens once the system has stopped and its last particle died. Callback sends
        // "OnParticleSystemStopped" to the components of the system's object.
        ParticleSystemStopAction stopAction = ParticleSystemStopAction::None;
    };
    struct Burst {
        float time = 0;
        MinMaxCurve count = 30.f;
        int cycleCount = 1;  // 0: every interval for as long as the system emits
        float repeatInterval = 0.01f;
        float probability = 1;
    };
    struct EmissionModule {
        bool enabled = true;
        MinMaxCurve rateOverTime = 10.f;  // particles per second; curves run over the duration
        std::vector<Burst> bursts;
    };
    struct ShapeModule {
        bool enabled = true;
        ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
        float angle = 25;           // cone half-angle, degrees
        float radius = 1;
        float radiusThickness = 1;  // 0: from the rim only, 1: from anywhere inside
        float arc = 360;            // circle: the emitting arc, degrees from local +x
        float rotation = 0;         // turns the shape in the x-y plane, degrees
    };
    struct ColorOverLifetimeModule {
        bool enabled = false;
        MinMaxGradient color = Gradient();
    };
    struct SizeOverLifetimeModule {
        bool enabled = false;
        MinMaxCurve size = MinMaxCurve::FromCurve(AnimationCurve::Linear(0, 1, 1, 0));
    };
    struct RotationOverLifetimeModule {
        bool enabled = false;
        MinMaxCurve angularVelocity = 45.f;  // degrees per second
    };
    struct LimitVelocityOverLifetimeModule {
        bool enabled = false;
        float drag = 0;  // fraction of speed lost per second
    };

    MainModule main;
    EmissionModule emission;
    ShapeModule shape;
    ColorOverLifetimeModule colorOverLifetime;
    SizeOverLifetimeModule sizeOverLifetime;
    RotationOverLifetimeModule rotationOverLifetime;
    LimitVelocityOverLifetimeModule limitVelocityOverLifetime;
    // Drawn per particle; nullptr uses a soft round dot.
    std::shared_ptr<Sprite> sprite;
    std::uint32_t randomSeed = 0;
    bool useAutoRandomSeed = true;

    // ---- control (withChildren: also every particle system on child objects) ----
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Emits count particles now, whatever the emission settings.
    void Emit(int count);
    // Runs the system forward by t seconds at once (from a restart when restart is set).
    void Simulate(float t, bool withChildren = true, bool restart = true);

    bool isPlaying() const { return state_ == State::Playing; }
    bool isPaused() const { return state_ == State::Paused; }
    bool isStopped() const { return state_ == State::Stopped; }
    bool isEmitting() const;
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Seconds into the current cycle of the duration.
    float time() const { return time_; }

    // The particle time of an effect: the largest start lifetime over `root` and the particle
    // systems under it, skipping systems whose emission is off and, unless includeInactive,
    // those on inactive objects. A constant counts with its value, two constants with the
    // larger, any curve form as 0. 0 when there is nothing to count.
    static float LongestStartLifetime(const ParticleSystem* root, bool includeInactive = false);
    static float LongestStartLifetime(const GameObject* root, bool includeInactive = false);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Render(RenderContext& context) override;
    bool animating() const override { return isPlaying() || particleCount() > 0; }

    // One step of dt seconds (what Update does with the frame's time).
    void Step(float dt);

    struct Particle {
        Vector3 position;  // in the simulation space
        Vector3 velocity;
        float age = 0;
        float lifetime = 1;
        float startSize = 1;
        float rotation = 0;  // degrees
        float angularPick = 0.5f;
        float sizePick = 0.5f;
        float colorPick = 0.5f;
        Color startColor = Color::White();
        // False once a step left its motion out (nothing watched): its place is unknown, so it
        // is not drawn.
        bool placed = true;
    };
    const std::vector<Particle>& particles() const { return particles_; }

private:
    enum class State { Stopped, Playing, Paused };
    std::vector<ParticleSystem*> Family(bool withChildren);
    void Restart();
    void SpawnOne();
    void EmitOverStep(float from, float to, float dt);
    float Random01();
    void FinishIfDone();

    State state_ = State::Stopped;
    bool emitting_ = false;
    bool stopReported_ = true;
    bool fresh_ = false;
    float time_ = 0;       // within the cycle
    float delayLeft_ = 0;
    float rateCarry_ = 0;  // fraction of a particle owed by rate emission
    int cycle_ = 0;
    std::vector<int> burstFired_;  // per burst: cycles fired in the current loop
    std::vector<Particle> particles_;
    detail::ParticleRng rng_;
    std::shared_ptr<Texture> dot_;
};

}  // namespace engine
