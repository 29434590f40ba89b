#pragma once
// A shake detector: a rise of the device's acceleration x of more than `distance` between two
// frames raises OnPhoneVibrate. The reading comes from the first accelerometer SDL offers (in
// units of standard gravity); without one (a desktop) nothing is read and nothing is raised.
#include <functional>
#include <optional>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/ui/UIEvent.h"

class InputPhoneVibrate : public engine::Component {
public:
    float distance = 1;
    float old_x = 0;
    float new_x = 0;
    float currentDistance = 0;
    engine::UIEvent<> OnPhoneVibrate;

    // The device's acceleration in g, or none without an accelerometer. Tests and other
    // platforms may replace it; empty means the SDL sensor.
    static inline std::function<std::optional<engine::Vector3>()> accelerationSource;
    static std::optional<engine::Vector3> ReadAcceleration();

    void Update() override;
};
