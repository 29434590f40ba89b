#pragma once
// Tweens: values that move from where they are to an end value over a duration, with easing,
// delays, loops and callbacks; sequences place tweens, intervals and callbacks on a timeline.
//
// A Tween (Tweener, Sequence) is a small handle to a pooled tween owned by the TweenManager
// system. Handles stay safe after the tween has finished or been killed: they read as inactive
// and every call on them does nothing. Setters return the handle, so a tween is one expression:
//     DOLocalMoveY(trs, 200.f, 0.7f).SetDelay(0.5f).SetId(gameObject()).OnComplete([=] { ... });
//
// Timing: tweens advance in the engine's tween phase (after Update, routines and Invoke, before
// LateUpdate) on scaled time (SetUpdate(true) for unscaled). A tween made during a frame first
// moves in the next frame, so a 0.5 s tween made at time T ends in the frame that reaches T + 0.5,
// the same rule as Wait and Invoke. Start values are read when a tween first moves (after its
// delay); From() sets them up front.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <type_traits>

#include "engine/math/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenDef.h"
#include "engine/tween/TweenId.h"

namespace engine {

namespace detail {
struct TweenData;
}

enum class LoopType { Restart, Yoyo };
JJ_ENUM(LoopType, Restart, Yoyo)

// How an Euler rotation tween reaches its end angles.
enum class RotateMode {
    Fast,           // each axis the shortest way round
    FastBeyond360,  // through the whole numeric difference of the angles (0 -> 720 turns twice)
    WorldAxisAdd,   // turn by the given angles about the world axes
    LocalAxisAdd,   // turn by the given angles about the object's own axes
};
JJ_ENUM(RotateMode, Fast, FastBeyond360, WorldAxisAdd, LocalAxisAdd)

class Tween {
public:
    Tween() = default;

    // Neither finished nor killed (a finished tween is killed at once).
    bool IsActive() const;
    bool IsPlaying() const;
    // Placed inside a sequence: then only the sequence is controlled.
    bool IsNested() const;
    // One loop, or all loops with includeLoops (infinity for endless loops); delays not counted.
    float Duration(bool includeLoops = true) const;
    // Time played so far, delay not counted.
    float Elapsed() const;
    int CompletedLoops() const;

    // Stops the tween. With complete, it first jumps to its end (running OnComplete).
    // OnKill runs in both cases.
    void Kill(bool complete = false);
    // Jumps to the end (an endless tween to the end of its current loop), runs OnComplete, kills.
    void Complete();
    void Pause();
    void Play();
    // Reads the start values now instead of at the first move (e.g. to know a path's length).
    void ForceInit();
    // Length of a path tween's sampled curve (start values are read if they were not yet).
    float PathLength();

    bool operator==(const Tween& o) const { return slot_ == o.slot_ && serial_ == o.serial_; }

protected:
    friend class TweenManager;
    Tween(std::uint32_t slot, std::uint64_t serial) : slot_(slot), serial_(serial) {}
    detail::TweenData* Data() const;
    static detail::TweenData* DataOf(const Tween& t) { return t.Data(); }

    void DoSetId(TweenId id);
    void DoSetTarget(const Object* target);
    void DoSetDelay(float seconds);
    void DoSetLoops(int loops, LoopType type);
    void DoSetEase(Ease ease, float overshoot);
    void DoSetUpdate(bool ignoreTimeScale);
    enum class Callback { Start, Update, StepComplete, Complete, Kill };
    void DoSetCallback(Callback which, std::function<void()> fn);

    std::uint32_t slot_ = 0;
    std::uint64_t serial_ = 0;
};

// The chainable settings shared by tweeners and sequences.
template <class Self>
class TweenSettings : public Tween {
public:
    using Tween::Tween;
    // Kill(id) finds the tween by it; an object id also kills it when the object is destroyed.
    Self SetId(TweenId id) { return DoSetId(std::move(id)), self(); }
    // The object animated (shortcuts set it). Destroying it kills the tween without completion.
    Self SetTarget(const Object* target) { return DoSetTarget(target), self(); }
    Self SetDelay(float seconds) { return DoSetDelay(seconds), self(); }
    // loops: number of plays, -1 for endless.
    Self SetLoops(int loops, LoopType type = LoopType::Restart) { return DoSetLoops(loops, type), self(); }
    Self SetEase(Ease ease) { return DoSetEase(ease, kDefaultOvershoot), self(); }
    // overshoot: strength of the back curves.
    Self SetEase(Ease ease, float overshoot) { return DoSetEase(ease, overshoot), self(); }
    // true: advance on unscaled time.
    Self SetUpdate(bool ignoreTimeScale) { return DoSetUpdate(ignoreTimeScale), self(); }
    Self OnStart(std::function<void()> fn) { return DoSetCallback(Callback::Start, std::move(fn)), self(); }
    Self OnUpdate(std::function<void()> fn) { return DoSetCallback(Callback::Update, std::move(fn)), self(); }
    Self OnStepComplete(std::function<void()> fn) {
        return DoSetCallback(Callback::StepComplete, std::move(fn)), self();
    }
    Self OnComplete(std::function<void()> fn) { return DoSetCallback(Callback::Complete, std::move(fn)), self(); }
    Self OnKill(std::function<void()> fn) { return DoSetCallback(Callback::Kill, std::move(fn)), self(); }

private:
    Self self() const { return static_cast<const Self&>(*this); }
};

class Tweener : public TweenSettings<Tweener> {
public:
    using TweenSettings::TweenSettings;
    Tweener() = default;
    // The end value is an offset from the start value.
    Tweener SetRelative(bool relative = true);
    // Starts from `value` instead of the current value, and puts the target there at once.
    Tweener From(float value);
    Tweener From(const Vector2& value);
    Tweener From(const Vector3& value);
    Tweener From(const Vector4& value);
    Tweener From(const Color& value);

private:
    friend class TweenManager;
    Tweener(std::uint32_t slot, std::uint64_t serial) : TweenSettings(slot, serial) {}
    Tweener FromValue(const Vector4& value);
};

class Sequence : public TweenSettings<Sequence> {
public:
    Sequence() = default;
    // Each takes a tween that has not started and is not in a sequence yet; it then belongs to
    // this sequence. A sequence that has started takes nothing more.
    // After everything so far.
    Sequence Append(const Tween& tween);
    // At the same time as the last tween, interval or callback added.
    Sequence Join(const Tween& tween);
    // At `atPosition` seconds from the sequence's start.
    Sequence Insert(float atPosition, const Tween& tween);
    Sequence AppendInterval(float seconds);
    // Moves everything added so far `seconds` later.
    Sequence PrependInterval(float seconds);
    Sequence AppendCallback(std::function<void()> callback);
    Sequence InsertCallback(float atPosition, std::function<void()> callback);

private:
    friend class TweenManager;
    Sequence(std::uint32_t slot, std::uint64_t serial) : TweenSettings(slot, serial) {}
    bool Place(double position, const Tween& tween, const char* op);
};

namespace detail {
// The value types tweens carry, packed into a Vector4.
template <class V>
concept TweenValue = std::is_same_v<V, float> || std::is_same_v<V, Vector2> || std::is_same_v<V, Vector3> ||
                     std::is_same_v<V, Vector4> || std::is_same_v<V, Color>;
inline Vector4 ToV4(float v) { return {v, 0, 0, 0}; }
inline Vector4 ToV4(const Vector2& v) { return {v.x, v.y, 0, 0}; }
inline Vector4 ToV4(const Vector3& v) { return {v.x, v.y, v.z, 0}; }
inline Vector4 ToV4(const Vector4& v) { return v; }
inline Vector4 ToV4(const Color& c) { return {c.r, c.g, c.b, c.a}; }
template <TweenValue V>
V FromV4(const Vector4& v) {
    if constexpr (std::is_same_v<V, float>) return v.x;
    else if constexpr (std::is_same_v<V, Vector2>) return Vector2(v.x, v.y);
    else if constexpr (std::is_same_v<V, Vector3>) return Vector3(v.x, v.y, v.z);
    else if constexpr (std::is_same_v<V, Vector4>) return v;
    else return Color(v.x, v.y, v.z, v.w);
}
}  // namespace detail

// The tween facility's entry points.
class Tweens {
public:
    // Tweens any float, Vector2/3/4 or Color through a getter and a setter:
    //     Tweens::To([&] { return v; }, [&](float x) { v = x; }, 10.f, 1.f);
    template <class G, class S, class V = std::decay_t<std::invoke_result_t<G&>>>
    static Tweener To(G getter, S setter, const std::type_identity_t<V>& end, float duration) {
        static_assert(detail::TweenValue<V>, "tweens carry float, Vector2, Vector3, Vector4 or Color");
        return detail::Make({.duration = duration,
                             .end = detail::ToV4(end),
                             .getFn = [getter]() mutable { return detail::ToV4(getter()); },
                             .setFn = [setter](const Vector4& v) mutable { setter(detail::FromV4<V>(v)); }});
    }
    // A number from `from` to `to`, handed to onValue at every step (count-ups, custom values).
    static Tweener Float(float from, float to, float duration, std::function<void(float)> onValue);
    // Runs callback after `delay` seconds (a tween: it can carry an id, be killed, use unscaled time).
    static Tweener DelayedCall(float delay, std::function<void()> callback);
    static engine::Sequence Sequence();

    // Kills every top-level tween whose id or target is idOrTarget (a GameObject also names the
    // tweens of its components). With complete they first jump to their end. Returns the count.
    static int Kill(const TweenId& idOrTarget, bool complete = false);
    static int Complete(const TweenId& idOrTarget);
    static int KillAll(bool complete = false);
    static bool IsTweening(const TweenId& idOrTarget);
    // Top-level tweens alive now.
    static int TotalActive();

    // Easing of tweens that name none (sequences are linear unless told otherwise).
    static void SetDefaultEase(Ease ease);
    static Ease DefaultEase();
};

}  // namespace engine
