#pragma once
// A tutorial hand that taps a spot over and over: the hand moves to `posEnd` and back every 2 s,
// and a ring under its finger grows and fades on each tap.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {
class Image;
class Transform;
}  // namespace engine

class UIHanderMove : public engine::Component {
public:
    JJ_COPYABLE(UIHanderMove)

    engine::Ref<engine::Transform> trsHander;
    engine::Ref<engine::Transform> trsCircle;
    // Where the hand taps (local position, also the ring's).
    engine::Vector3 posEnd{0, 0, 0};
    engine::Ref<engine::Image> imgCircle;
    // The hand's local position when the component was created.
    engine::Vector3 posBegin{0, 0, 0};

    void Awake() override;
    void Start() override;
};
