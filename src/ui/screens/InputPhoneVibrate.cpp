/*
 * Polls the acceleration each frame and raises the event when x has risen by more than the
 * threshold since the last reading. Update gets its value from ReadAcceleration, which prefers the
 * replaceable source and otherwise opens the shared SDL sensor on first use.
 */
#include "ui/screens/InputPhoneVibrate.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace {

// One accelerometer shared by every detector, opened on first use and kept for the process.
struct Accelerometer {
    bool tried = false;
    SDL_Sensor* sensor = nullptr;

    SDL_Sensor* Get() {
        // A failed attempt is remembered as well, so the search and its log line are not repeated
        // every frame.
        if (tried) return sensor;
        tried = true;
        if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) {
            engine::Log::Info(std::string("InputPhoneVibrate: no sensor support: ") + SDL_GetError());
            return nullptr;
        }
        for (int i = 0; i < SDL_NumSensors(); ++i) {
            if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
                sensor = SDL_SensorOpen(i);
                if (sensor) break;
            }
        }
        if (!sensor) engine::Log::Info("InputPhoneVibrate: no accelerometer on this device");
        return sensor;
    }
};

Accelerometer& Shared() {
    static Accelerometer a;
    return a;
}

}  // namespace

std::optional<engine::Vector3> InputPhoneVibrate::ReadAcceleration() {
    if (accelerationSource) return accelerationSource();
    SDL_Sensor* s = Shared().Get();
    if (!s) return std::nullopt;
    SDL_SensorUpdate();
    float data[3] = {0, 0, 0};
    if (SDL_SensorGetData(s, data, 3) != 0) return std::nullopt;
    // SDL reports metres per second squared; 19.6 becomes about 2 g.
    return engine::Vector3(data[0], data[1], data[2]) / SDL_STANDARD_GRAVITY;
}

void InputPhoneVibrate::Update() {
    const std::optional<engine::Vector3> a = ReadAcceleration();
    if (!a) return;
    const float x = a->x;
    // The sign is kept: from 0.2 to 1.5 gives 1.3 and fires at the default threshold of 1, while
    // the fall back gives -1.3 and does not.
    currentDistance = x - old_x;
    old_x = new_x = x;
    if (currentDistance > distance) OnPhoneVibrate.Invoke();
}
