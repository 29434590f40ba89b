/*
 * Builds tweens for a Transform by filling in a tween definition and handing it to detail::Make.
 * The public functions choose the property, the axis mask and the kind of tween, and the local
 * helpers above them fill in the shared fields. Properties are reached through pairs of plain
 * functions that take an untyped object pointer and a Vector4, so one definition serves position,
 * scale and angles alike. A null Transform logs a warning with the caller's name and yields a
 * default Tweener, with no call to Make.
 */
#include "engine/tween/TweenShortcuts.h"

namespace engine {

namespace {

// The cast is valid only because each definition here stores a Transform* in obj; a pointer to
// another type would not be caught.
Transform* T(void* o) { return static_cast<Transform*>(o); }

// Getters pad the three components with w = 0 and setters drop w, so a Vector4 can carry any of
// these properties.
Vector4 GetPos(void* o) { return Vector4(T(o)->position(), 0); }
void SetPos(void* o, const Vector4& v) { T(o)->SetPosition(Vector3(v)); }
Vector4 GetLocalPos(void* o) { return Vector4(T(o)->localPosition(), 0); }
void SetLocalPos(void* o, const Vector4& v) { T(o)->SetLocalPosition(Vector3(v)); }
Vector4 GetScale(void* o) { return Vector4(T(o)->localScale(), 0); }
void SetScale(void* o, const Vector4& v) { T(o)->SetLocalScale(Vector3(v)); }
Vector4 GetEuler(void* o) { return Vector4(T(o)->eulerAngles(), 0); }
void SetEuler(void* o, const Vector4& v) { T(o)->SetEulerAngles(Vector3(v)); }
Vector4 GetLocalEuler(void* o) { return Vector4(T(o)->localEulerAngles(), 0); }
void SetLocalEuler(void* o, const Vector4& v) { T(o)->SetLocalEulerAngles(Vector3(v)); }

bool Check(const Transform* t, const char* op) {
    if (!t) Log::Warning(std::string(op) + ": no target");
    return t != nullptr;
}

// Plain start-to-end tween of one property. The accessors and the end value must use the same
// space, and the mask must match the components of end that carry a target.
Tweener Value(Transform* t, const char* op, detail::GetFn get, detail::SetFn set, const Vector4& end,
              std::uint8_t mask, float duration, detail::AngleMode angles = detail::AngleMode::None) {
    if (!Check(t, op)) return {};
    return detail::Make({.target = t, .obj = t, .duration = duration, .get = get, .set = set, .end = end, .mask = mask,
                         .angles = angles});
}

// The two axis-add modes return early with a RotateAdd tween that has no accessors, and there the
// mode alone decides the space: world is ignored, so DORotate and DOLocalRotate build the same
// tween. The other modes animate Euler angles, where world picks the accessor pair.
Tweener Rotate(Transform* t, const char* op, bool world, const Vector3& to, float duration, RotateMode mode) {
    if (!Check(t, op)) return {};
    switch (mode) {
        case RotateMode::WorldAxisAdd:
        case RotateMode::LocalAxisAdd: {
            // About world axes the turn goes before the current rotation, about the object's own
            // axes after it.
            return detail::Make({.kind = detail::TweenKind::RotateAdd, .target = t, .obj = t, .duration = duration,
                                 .end = Vector4(to, 0), .world = mode == RotateMode::WorldAxisAdd});
        }
        // Both modes share the definition below and differ only in the angle mode: Fast asks for
        // Shortest, while FastBeyond360 passes None.
        case RotateMode::Fast:
        case RotateMode::FastBeyond360: break;
    }
    return detail::Make({.target = t, .obj = t, .duration = duration, .get = world ? GetEuler : GetLocalEuler,
                         .set = world ? SetEuler : SetLocalEuler, .end = Vector4(to, 0),
                         .angles = mode == RotateMode::Fast ? detail::AngleMode::Shortest : detail::AngleMode::None});
}

// Has no null check of its own, so callers run Check first; the same holds for Jump and Path
// below. The punch vector travels in end, though it is an offset and not a destination, and
// vibrato goes into count.
Tweener Punch(Transform* t, detail::GetFn get, detail::SetFn set, const Vector3& punch, float d, int vibrato,
              float elasticity) {
    return detail::Make({.kind = detail::TweenKind::Punch, .target = t, .obj = t, .duration = d, .get = get, .set = set,
                         .end = Vector4(punch, 0), .count = vibrato, .elasticity = elasticity});
}

// Shares the count field with Punch, here holding the number of jumps. The accessor pair decides
// whether the landing point is in world or local space.
Tweener Jump(Transform* t, detail::GetFn get, detail::SetFn set, const Vector3& to, float power, int numJumps, float d) {
    return detail::Make({.kind = detail::TweenKind::Jump, .target = t, .obj = t, .duration = d, .get = get, .set = set,
                         .end = Vector4(to, 0), .count = numJumps, .power = power});
}

// The points are passed as a span, which does not own them, and end is left at its default because
// the route comes from the points alone.
Tweener Path(Transform* t, detail::GetFn get, detail::SetFn set, std::span<const Vector3> points, float d,
             PathType type, int resolution) {
    return detail::Make({.kind = detail::TweenKind::Path, .target = t, .obj = t, .duration = d, .get = get, .set = set,
                         .points = points, .pathType = type, .resolution = resolution});
}

}  // namespace

Tweener DOMove(Transform* t, const Vector3& to, float d) {
    return Value(t, "DOMove", GetPos, SetPos, Vector4(to, 0), detail::kAll, d);
}
// The target goes in the x component to match kX; the zeros beside it are fillers, not coordinates
// to move to. The other single-axis functions follow the same pattern, so component and mask have
// to be changed together.
Tweener DOMoveX(Transform* t, float to, float d) {
    return Value(t, "DOMoveX", GetPos, SetPos, Vector4(to, 0, 0, 0), detail::kX, d);
}
Tweener DOMoveY(Transform* t, float to, float d) {
    return Value(t, "DOMoveY", GetPos, SetPos, Vector4(0, to, 0, 0), detail::kY, d);
}
Tweener DOMoveZ(Transform* t, float to, float d) {
    return Value(t, "DOMoveZ", GetPos, SetPos, Vector4(0, 0, to, 0), detail::kZ, d);
}
Tweener DOLocalMove(Transform* t, const Vector3& to, float d) {
    return Value(t, "DOLocalMove", GetLocalPos, SetLocalPos, Vector4(to, 0), detail::kAll, d);
}
Tweener DOLocalMoveX(Transform* t, float to, float d) {
    return Value(t, "DOLocalMoveX", GetLocalPos, SetLocalPos, Vector4(to, 0, 0, 0), detail::kX, d);
}
Tweener DOLocalMoveY(Transform* t, float to, float d) {
    return Value(t, "DOLocalMoveY", GetLocalPos, SetLocalPos, Vector4(0, to, 0, 0), detail::kY, d);
}
Tweener DOLocalMoveZ(Transform* t, float to, float d) {
    return Value(t, "DOLocalMoveZ", GetLocalPos, SetLocalPos, Vector4(0, 0, to, 0), detail::kZ, d);
}
Tweener DOScale(Transform* t, const Vector3& to, float d) {
    return Value(t, "DOScale", GetScale, SetScale, Vector4(to, 0), detail::kAll, d);
}
// Spreads the one factor over all three axes, so 2 becomes (2, 2, 2), and leaves the null check to
// the overload above.
Tweener DOScale(Transform* t, float uniform, float d) { return DOScale(t, Vector3(uniform), d); }

Tweener DORotate(Transform* t, const Vector3& to, float d, RotateMode mode) {
    return Rotate(t, "DORotate", true, to, d, mode);
}
Tweener DOLocalRotate(Transform* t, const Vector3& to, float d, RotateMode mode) {
    return Rotate(t, "DOLocalRotate", false, to, d, mode);
}

// The punch is applied to the local position, so the offset is measured in the parent's space.
Tweener DOPunchPosition(Transform* t, const Vector3& punch, float d, int vibrato, float elasticity) {
    if (!Check(t, "DOPunchPosition")) return {};
    return Punch(t, GetLocalPos, SetLocalPos, punch, d, vibrato, elasticity);
}
Tweener DOPunchScale(Transform* t, const Vector3& punch, float d, int vibrato, float elasticity) {
    if (!Check(t, "DOPunchScale")) return {};
    return Punch(t, GetScale, SetScale, punch, d, vibrato, elasticity);
}
// Does not go through Punch, because this kind is given no accessors and gets only the object and
// the punch angles.
Tweener DOPunchRotation(Transform* t, const Vector3& punch, float d, int vibrato, float elasticity) {
    if (!Check(t, "DOPunchRotation")) return {};
    return detail::Make({.kind = detail::TweenKind::PunchRotation, .target = t, .obj = t, .duration = d,
                         .end = Vector4(punch, 0), .count = vibrato, .elasticity = elasticity});
}

Tweener DOJump(Transform* t, const Vector3& to, float power, int numJumps, float d) {
    if (!Check(t, "DOJump")) return {};
    return Jump(t, GetPos, SetPos, to, power, numJumps, d);
}
Tweener DOLocalJump(Transform* t, const Vector3& to, float power, int numJumps, float d) {
    if (!Check(t, "DOLocalJump")) return {};
    return Jump(t, GetLocalPos, SetLocalPos, to, power, numJumps, d);
}

// The unnamed PathMode is accepted but has no effect, since Full3D is its only value; DOLocalPath
// treats it the same way.
Tweener DOPath(Transform* t, std::span<const Vector3> points, float d, PathType type, PathMode, int resolution) {
    if (!Check(t, "DOPath")) return {};
    return Path(t, GetPos, SetPos, points, d, type, resolution);
}
Tweener DOPath(Transform* t, std::initializer_list<Vector3> points, float d, PathType type, PathMode mode,
               int resolution) {
    // The span only views the list's array, which for a braced argument is gone once the caller's
    // full expression ends, so the points must be copied before then if they are to be kept.
    return DOPath(t, std::span<const Vector3>(points.begin(), points.size()), d, type, mode, resolution);
}
Tweener DOLocalPath(Transform* t, std::span<const Vector3> points, float d, PathType type, PathMode,
                    int resolution) {
    if (!Check(t, "DOLocalPath")) return {};
    return Path(t, GetLocalPos, SetLocalPos, points, d, type, resolution);
}

}  // namespace engine
