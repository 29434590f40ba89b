#pragma once
// A pin (a marker, a glow) that rides the moving edge of a slider's fill.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Slider;
}

class UISliderPin : public engine::Component {
public:
    engine::Ref<engine::Slider> slider;

    void Update() override;
};
