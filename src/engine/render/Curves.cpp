/*
 * Samples keyframed float curves and colour gradients. Curve keys enter through AddKey, which
 * keeps them in time order, and Evaluate's binary search depends on that order. The factories and
 * MakeLinear shape a curve only through its tangents. Gradients take whole key lists in SetKeys,
 * which cleans and sorts them so that Blend can walk them front to back.
 */
#include "engine/render/Curves.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Goes through AddKey, so the list may come in any order and keys with a non-finite time or value
// are dropped.
AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) {
    for (const Keyframe& k : keys) AddKey(k);
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return AnimationCurve{{t0, value, 0, 0}, {t1, value, 0, 0}};
}

// Both tangents equal the slope, which reduces the cubic to a straight line: from (0, 2) to (4,
// 10) the slope is 2. Equal times would divide by zero, so they get slope 0.
AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.f;
    return AnimationCurve{{t0, v0, slope, slope}, {t1, v1, slope, slope}};
}

// Flat tangents at both ends leave the blend 3s² - 2s³: from 0 to 1, a quarter of the way gives
// 0.156.
AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve{{t0, v0, 0, 0}, {t1, v1, 0, 0}};
}

void AnimationCurve::AddKey(Keyframe key) {
    if (!std::isfinite(key.time) || !std::isfinite(key.value)) return;
    // upper_bound places a key after those with the same time, so equal times keep their order of
    // insertion. A NaN time would break this ordering, hence the check above.
    auto it = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    keys_.insert(it, key);
}

// The first key's inTangent and the last key's outTangent stay as they were; Evaluate does not
// read them, because it holds the end values outside the keys. With keys (0, 0), (2, 4), (3, 4)
// the middle key gets in 2 and out 0.
void AnimationCurve::MakeLinear() {
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        if (i > 0) {
            const Keyframe& a = keys_[i - 1];
            const float dt = keys_[i].time - a.time;
            keys_[i].inTangent = dt > 0 ? (keys_[i].value - a.value) / dt : 0.f;
        }
        if (i + 1 < keys_.size()) {
            const Keyframe& b = keys_[i + 1];
            const float dt = b.time - keys_[i].time;
            keys_[i].outTangent = dt > 0 ? (b.value - keys_[i].value) / dt : 0.f;
        }
    }
}

float AnimationCurve::Evaluate(float t) const {
    if (keys_.empty()) return 0.f;
    if (t <= keys_.front().time) return keys_.front().value;
    if (t >= keys_.back().time) return keys_.back().value;
    // For t strictly between the end times this finds the first key later than t, so a key before
    // it exists as well.
    auto it = std::upper_bound(keys_.begin(), keys_.end(), t, [](float x, const Keyframe& k) { return x < k.time; });
    const Keyframe& b = *it;
    const Keyframe& a = *(it - 1);
    const float dt = b.time - a.time;
    if (dt <= 0) return b.value;
    const float s = (t - a.time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    // Hermite weights. Tangents are in value per unit of time, so they are scaled by dt to suit s
    // in 0..1. At s = 0.5 the weights are 0.5, 0.125, 0.5 and -0.125.
    const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

Gradient Gradient::FromTo(const Color& from, const Color& to) {
    return Gradient({{from, 0}, {to, 1}}, {{from.a, 0}, {to.a, 1}});
}

void Gradient::SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas) {
    // Clamping runs before the sorts because it can change the order; a non-finite time becomes 0.
    auto clampTime = [](float t) { return std::isfinite(t) ? Clamp01(t) : 0.f; };
    for (auto& k : colors) k.time = clampTime(k.time);
    for (auto& k : alphas) k.time = clampTime(k.time);
    // Stable: keys at the same time keep their given order.
    std::stable_sort(colors.begin(), colors.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    std::stable_sort(alphas.begin(), alphas.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    colorKeys_ = std::move(colors);
    alphaKeys_ = std::move(alphas);
}

namespace {

// Finds the first key at or after t and blends from the one before it: keys at 0.2 and 0.6 with t
// = 0.3 give s = 0.25. Two keys at the same time make a hard step, where t exactly on it reads the
// earlier key. Needs keys sorted by time.
template <class Key, class Value, class Get>
Value Blend(const std::vector<Key>& keys, float t, Value fallback, Get get) {
    if (keys.empty()) return fallback;
    if (t <= keys.front().time) return get(keys.front());
    if (t >= keys.back().time) return get(keys.back());
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const Key& a = keys[i - 1];
            const Key& b = keys[i];
            const float span = b.time - a.time;
            const float s = span > 0 ? (t - a.time) / span : 1.f;
            return get(a) + (get(b) - get(a)) * s;
        }
    }
    return get(keys.back());
}

}  // namespace

Color Gradient::Evaluate(float t) const {
    t = std::isfinite(t) ? Clamp01(t) : 0.f;
    // Colour and alpha are looked up separately, so their keys may differ in number and times. The
    // alpha of the blended colour is dropped in favour of the alpha keys.
    const Color rgb = Blend(colorKeys_, t, Color::White(), [](const GradientColorKey& k) { return k.color; });
    const float a = Blend(alphaKeys_, t, 1.f, [](const GradientAlphaKey& k) { return k.alpha; });
    return {rgb.r, rgb.g, rgb.b, a};
}

}  // namespace engine
