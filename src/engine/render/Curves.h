#pragma once
// Keyframed curves and colour gradients, shared by particles, trails and animation clips.
#include <initializer_list>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

// A cubic Hermite curve through its keys; before the first and after the last key it holds
// the end values.
class AnimationCurve {
public:
    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keys);
    static AnimationCurve Constant(float t0, float t1, float value);
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    float Evaluate(float time) const;
    // Keeps the keys sorted by time.
    void AddKey(Keyframe key);
    void AddKey(float time, float value) { AddKey({time, value, 0, 0}); }
    // Tangents of every key set so the curve runs straight between neighbouring keys.
    void MakeLinear();
    const std::vector<Keyframe>& keys() const { return keys_; }
    int length() const { return static_cast<int>(keys_.size()); }
    bool empty() const { return keys_.empty(); }
    float duration() const { return keys_.empty() ? 0.f : keys_.back().time; }

private:
    std::vector<Keyframe> keys_;
};

struct GradientColorKey {
    Color color;  // alpha ignored
    float time = 0;
};
struct GradientAlphaKey {
    float alpha = 1;
    float time = 0;
};

// Colour and alpha keys blended linearly over 0..1; no keys read as opaque white.
class Gradient {
public:
    Gradient() = default;
    Gradient(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas) {
        SetKeys(std::move(colors), std::move(alphas));
    }
    // Two-key gradient from one colour (with its alpha) to another.
    static Gradient FromTo(const Color& from, const Color& to);

    Color Evaluate(float time) const;
    void SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas);
    const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
    const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }

private:
    std::vector<GradientColorKey> colorKeys_;
    std::vector<GradientAlphaKey> alphaKeys_;
};

}  // namespace engine
