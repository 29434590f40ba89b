#pragma once
// A periodic value produced every frame from a wave shape, a period and a magnitude, with
// optional random offsets so that many copies do not move in step. Variants apply the value
// to something (a transform axis, a material colour, a UI graphic's colour).
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

class SineBase : public engine::Component {
public:
    enum class Wave : std::int32_t { sine = 0, triangle = 1, sawtooth = 2, reverseSawtooth = 3, square = 4 };
    JJ_ENUM_IN_CLASS(Wave, sine, triangle, sawtooth, reverseSawtooth, square)

    static constexpr float _2pi = 6.2831853071795864f;
    static constexpr float _pi_2 = 1.5707963267948966f;
    static constexpr float _3pi_2 = 4.7123889803846897f;

    Wave wave = Wave::sine;
    // Seconds per cycle; 0 holds the phase at 0.
    float period = 4.f;
    float periodRandom = 0.f;  // scene data only
    // Start phase as time into the cycle, plus up to periodOffsetRandom more at random.
    float periodOffset = 0.f;
    float periodOffsetRandom = 0.f;
    float magnitudeRandom = 0.f;

    float value = 0.f;
    // Phase in radians, kept in [0, 2pi).
    float i = 0.f;
    // Effective amplitude: magnitude plus its random part.
    float mag = 1.f;
    float initialValue = 0.f;
    float initialValue2 = 0.f;
    float lastKnownValue = 0.f;
    float lastKnownValue2 = 0.f;

    float magnitude() const { return _magnitude; }
    void SetMagnitude(float v);
    float GetValue() const { return value; }

    // Start phase and amplitude from the settings, then the variant's AfterInit. Runs when the
    // component is created; call again after changing the settings.
    void Init();
    // Jumps to the fraction x of the cycle and applies it.
    void setPase(float x);
    // Applies the current phase again without advancing it.
    void _UpdateFromPhase();

    // The wave's value at phase x (radians, any value: taken modulo 2pi), in [-1, 1].
    static float Evaluate(Wave shape, float x);

    void Awake() override;
    void Update() override;

protected:
    SineBase() = default;
    SineBase(const SineBase&) = default;

    virtual void AfterInit() = 0;
    virtual void UpdateFromPhase(float v) = 0;

    float _magnitude = 1.f;
};
