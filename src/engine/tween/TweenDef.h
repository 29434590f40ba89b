#pragma once
// What a tween shortcut asks the tween system for: one description for every kind of tween, so
// each shortcut states only what differs and one builder fills the slot.
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "engine/math/Math.h"
#include "engine/tween/TweenPath.h"

namespace engine {

class Object;
class Tweener;

namespace detail {

enum class TweenKind : std::uint8_t {
    Value,          // lerp between start and end through an accessor
    RotateAdd,      // a turn by some angles, on a Transform's rotation
    Punch,          // damped oscillation around the start value
    PunchRotation,  // the same as a turn about the object's own axes
    Jump,
    Path,
    Text,
    Delay,     // no value: a wait that ends in OnComplete
    Callback,  // a point in a sequence
    Sequence,
};

// Which Vector4 components a value tween writes; All writes without reading first.
enum Mask : std::uint8_t { kAll = 0, kX = 1, kY = 2, kZ = 4, kW = 8 };

enum class AngleMode : std::uint8_t { None, Shortest };

using GetFn = Vector4 (*)(void*);
using SetFn = void (*)(void*, const Vector4&);
using GetTextFn = std::string (*)(void*);
using SetTextFn = void (*)(void*, const std::string&);

struct TweenDef {
    TweenKind kind = TweenKind::Value;
    const Object* target = nullptr;  // what kills by target match
    void* obj = nullptr;             // handed to the accessors
    float duration = 0;
    GetFn get = nullptr;
    SetFn set = nullptr;
    Vector4 start{0}, end{0};
    bool hasFrom = false;  // start at `start` without reading the target
    std::uint8_t mask = kAll;
    AngleMode angles = AngleMode::None;
    bool world = false;  // RotateAdd: about world axes
    int count = 1;       // jumps / punch oscillations, at least 1
    float power = 0;     // jump height
    float elasticity = 1;  // punch, clamped to 0..1
    std::span<const Vector3> points{};  // Path
    PathType pathType = PathType::CatmullRom;
    int resolution = 10;  // Path, at least 1
    std::function<Vector4()> getFn = {};  // accessors that are closures (Tweens::To)
    std::function<void(const Vector4&)> setFn = {};
    GetTextFn getText = nullptr;
    SetTextFn setText = nullptr;
    std::string textEnd = {};
};

// A new tween of that description, playing from the next tween phase.
Tweener Make(TweenDef&& def);

}  // namespace detail
}  // namespace engine
