#pragma once
// One-call tweens of common targets. Each returns the Tweener, with the target set (so
// Tweens::Kill(target) finds it and destroying the target stops it), ready for chained settings.
//
// Transforms: positions (world and local, whole or one axis), local scale, rotations, punches,
// jumps and paths. Any component type gets colour, alpha, fill amount, size and text tweens as
// soon as it offers the matching accessors (or a public field of that name and type):
//     color() / SetColor(Color)            -> DOColor, DOFade (alpha of the colour)
//     alpha() / SetAlpha(float)            -> DOFade (canvas groups; wins over the colour)
//     fillAmount() / SetFillAmount(float)  -> DOFillAmount
//     sizeDelta() / SetSizeDelta(Vector2)  -> DOSizeDelta
//     text() / SetText(std::string)        -> DOText, DOCounter
#include <cmath>
#include <concepts>
#include <initializer_list>
#include <span>
#include <string>
#include <type_traits>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

namespace engine {

// ---- Transform ----
Tweener DOMove(Transform* t, const Vector3& to, float duration);
Tweener DOMoveX(Transform* t, float to, float duration);
Tweener DOMoveY(Transform* t, float to, float duration);
Tweener DOMoveZ(Transform* t, float to, float duration);
Tweener DOLocalMove(Transform* t, const Vector3& to, float duration);
Tweener DOLocalMoveX(Transform* t, float to, float duration);
Tweener DOLocalMoveY(Transform* t, float to, float duration);
Tweener DOLocalMoveZ(Transform* t, float to, float duration);
// Local scale.
Tweener DOScale(Transform* t, const Vector3& to, float duration);
Tweener DOScale(Transform* t, float uniform, float duration);
// Euler angles in degrees; see RotateMode. DORotate turns the world rotation, DOLocalRotate the
// local one. With FastBeyond360 the turn is end - start, where start is the transform's reading
// (each angle in [0, 360)) unless From(startAngles) gives it. With WorldAxisAdd / LocalAxisAdd
// `to` is the turn itself, about the world axes or the object's own; both calls then agree.
Tweener DORotate(Transform* t, const Vector3& to, float duration, RotateMode mode = RotateMode::Fast);
Tweener DOLocalRotate(Transform* t, const Vector3& to, float duration, RotateMode mode = RotateMode::Fast);
// Damped oscillations of `vibrato` swings that end exactly at the start value. elasticity 0..1:
// how far the swings go back past the start (0: never).
Tweener DOPunchPosition(Transform* t, const Vector3& punch, float duration, int vibrato = 10, float elasticity = 1);
Tweener DOPunchScale(Transform* t, const Vector3& punch, float duration, int vibrato = 10, float elasticity = 1);
// Degrees, about the object's own axes.
Tweener DOPunchRotation(Transform* t, const Vector3& punch, float duration, int vibrato = 10, float elasticity = 1);
// Moves to `to` in `numJumps` hops of height `power` (along y; negative hops go down).
Tweener DOJump(Transform* t, const Vector3& to, float power, int numJumps, float duration);
Tweener DOLocalJump(Transform* t, const Vector3& to, float power, int numJumps, float duration);
// Along a path from where the transform is through `points` (a first point equal to the start
// is skipped), at constant speed along the curve; `resolution` samples per segment.
Tweener DOPath(Transform* t, std::span<const Vector3> points, float duration, PathType type = PathType::CatmullRom,
               PathMode mode = PathMode::Full3D, int resolution = 10);
Tweener DOPath(Transform* t, std::initializer_list<Vector3> points, float duration,
               PathType type = PathType::CatmullRom, PathMode mode = PathMode::Full3D, int resolution = 10);
Tweener DOLocalPath(Transform* t, std::span<const Vector3> points, float duration,
                    PathType type = PathType::CatmullRom, PathMode mode = PathMode::Full3D, int resolution = 10);

// Kills the tweens of a target (or with it as id); a GameObject also names its components'.
inline int DOKill(const Object* target, bool complete = false) { return Tweens::Kill(TweenId(target), complete); }

// ---- components by their accessors ----
// A property is read and written through accessors (color() / SetColor) or, for plain
// settings records such as SpriteRenderer, a public field of that name and type.
namespace detail {
template <class T, class V>
concept FieldOf = std::is_same_v<std::remove_cvref_t<T>, V>;
}  // namespace detail

template <class T>
concept HasColor = requires(T& t, const Color& c) {
    { t.color() } -> std::convertible_to<Color>;
    t.SetColor(c);
} || requires(T& t) { requires detail::FieldOf<decltype((t.color)), Color>; };
template <class T>
concept HasAlpha = requires(T& t, float a) {
    { t.alpha() } -> std::convertible_to<float>;
    t.SetAlpha(a);
} || requires(T& t) { requires detail::FieldOf<decltype((t.alpha)), float>; };
template <class T>
concept HasFillAmount = requires(T& t, float f) {
    { t.fillAmount() } -> std::convertible_to<float>;
    t.SetFillAmount(f);
} || requires(T& t) { requires detail::FieldOf<decltype((t.fillAmount)), float>; };
template <class T>
concept HasSizeDelta = requires(T& t, const Vector2& s) {
    { t.sizeDelta() } -> std::convertible_to<Vector2>;
    t.SetSizeDelta(s);
} || requires(T& t) { requires detail::FieldOf<decltype((t.sizeDelta)), Vector2>; };
template <class T>
concept HasText = requires(T& t, const std::string& s) {
    { t.text() } -> std::convertible_to<std::string>;
    t.SetText(s);
} || requires(T& t) { requires detail::FieldOf<decltype((t.text)), std::string>; };

namespace detail {
template <class T>
concept ColorCalls = requires(T& t) { t.color(); };
template <class T>
concept AlphaCalls = requires(T& t) { t.alpha(); };
template <class T>
concept FillCalls = requires(T& t) { t.fillAmount(); };
template <class T>
concept SizeCalls = requires(T& t) { t.sizeDelta(); };
template <class T>
concept TextCalls = requires(T& t) { t.text(); };

template <class T>
Vector4 GetColorOf(void* o) {
    T* t = static_cast<T*>(o);
    if constexpr (ColorCalls<T>) return ToV4(static_cast<Color>(t->color()));
    else return ToV4(t->color);
}
template <class T>
void SetColorOf(void* o, const Vector4& v) {
    T* t = static_cast<T*>(o);
    if constexpr (ColorCalls<T>) t->SetColor(Color(v.x, v.y, v.z, v.w));
    else t->color = Color(v.x, v.y, v.z, v.w);
}
template <class T>
Vector4 GetAlphaOf(void* o) {
    T* t = static_cast<T*>(o);
    if constexpr (AlphaCalls<T>) return ToV4(static_cast<float>(t->alpha()));
    else return ToV4(t->alpha);
}
template <class T>
void SetAlphaOf(void* o, const Vector4& v) {
    T* t = static_cast<T*>(o);
    if constexpr (AlphaCalls<T>) t->SetAlpha(v.x);
    else t->alpha = v.x;
}
template <class T>
Vector4 GetFillOf(void* o) {
    T* t = static_cast<T*>(o);
    if constexpr (FillCalls<T>) return ToV4(static_cast<float>(t->fillAmount()));
    else return ToV4(t->fillAmount);
}
template <class T>
void SetFillOf(void* o, const Vector4& v) {
    T* t = static_cast<T*>(o);
    if constexpr (FillCalls<T>) t->SetFillAmount(v.x);
    else t->fillAmount = v.x;
}
template <class T>
Vector4 GetSizeOf(void* o) {
    T* t = static_cast<T*>(o);
    if constexpr (SizeCalls<T>) return ToV4(static_cast<Vector2>(t->sizeDelta()));
    else return ToV4(t->sizeDelta);
}
template <class T>
void SetSizeOf(void* o, const Vector4& v) {
    T* t = static_cast<T*>(o);
    if constexpr (SizeCalls<T>) t->SetSizeDelta(Vector2(v.x, v.y));
    else t->sizeDelta = Vector2(v.x, v.y);
}
template <class T>
std::string GetTextOf(void* o) {
    T* t = static_cast<T*>(o);
    if constexpr (TextCalls<T>) return static_cast<std::string>(t->text());
    else return t->text;
}
template <class T>
void SetTextOf(void* o, const std::string& s) {
    T* t = static_cast<T*>(o);
    if constexpr (TextCalls<T>) t->SetText(s);
    else t->text = s;
}
template <class T>
void SetCounterOf(void* o, const Vector4& v) {
    SetTextOf<T>(o, std::to_string(static_cast<long long>(std::floor(v.x))));
}
// Shortcuts on a missing target log and hand back an inactive tween.
template <class T>
bool CheckTarget(const T* t, const char* op) {
    static_assert(std::is_base_of_v<Object, T>, "tween targets are engine objects (components)");
    if (!t) Log::Warning(std::string(op) + ": no target");
    return t != nullptr;
}
}  // namespace detail

template <HasColor T>
Tweener DOColor(T* target, const Color& to, float duration) {
    if (!detail::CheckTarget(target, "DOColor")) return {};
    return detail::Make({.target = target, .obj = target, .duration = duration, .get = &detail::GetColorOf<T>,
                         .set = &detail::SetColorOf<T>, .end = detail::ToV4(to)});
}

// The group alpha of a type with alpha(), else the alpha of its colour (the colour kept).
template <class T>
    requires HasAlpha<T> || HasColor<T>
Tweener DOFade(T* target, float to, float duration) {
    if (!detail::CheckTarget(target, "DOFade")) return {};
    if constexpr (HasAlpha<T>) {
        return detail::Make({.target = target, .obj = target, .duration = duration, .get = &detail::GetAlphaOf<T>,
                             .set = &detail::SetAlphaOf<T>, .end = detail::ToV4(to)});
    } else {
        return detail::Make({.target = target, .obj = target, .duration = duration, .get = &detail::GetColorOf<T>,
                             .set = &detail::SetColorOf<T>, .end = Vector4(0, 0, 0, to), .mask = detail::kW});
    }
}

template <HasFillAmount T>
Tweener DOFillAmount(T* target, float to, float duration) {
    if (!detail::CheckTarget(target, "DOFillAmount")) return {};
    return detail::Make({.target = target, .obj = target, .duration = duration, .get = &detail::GetFillOf<T>,
                         .set = &detail::SetFillOf<T>, .end = detail::ToV4(to)});
}

template <HasSizeDelta T>
Tweener DOSizeDelta(T* target, const Vector2& to, float duration) {
    if (!detail::CheckTarget(target, "DOSizeDelta")) return {};
    return detail::Make({.target = target, .obj = target, .duration = duration, .get = &detail::GetSizeOf<T>,
                         .set = &detail::SetSizeOf<T>, .end = detail::ToV4(to)});
}

// Types the text in: the end text's first characters replace the start text's, one by one.
template <HasText T>
Tweener DOText(T* target, std::string to, float duration) {
    if (!detail::CheckTarget(target, "DOText")) return {};
    return detail::Make({.kind = detail::TweenKind::Text, .target = target, .obj = target, .duration = duration,
                         .getText = &detail::GetTextOf<T>, .setText = &detail::SetTextOf<T>, .textEnd = std::move(to)});
}

// Counts from `from` to `to`, writing the value rounded down as a whole number at every step.
template <HasText T>
Tweener DOCounter(T* target, int from, int to, float duration) {
    if (!detail::CheckTarget(target, "DOCounter")) return {};
    return detail::Make({.target = target, .obj = target, .duration = duration, .set = &detail::SetCounterOf<T>,
                         .start = detail::ToV4(static_cast<float>(from)), .end = detail::ToV4(static_cast<float>(to)),
                         .hasFrom = true});
}

}  // namespace engine
