#pragma once
// The platform services' share of the frame loop: HTTP callbacks at the start of each frame, the
// preference store's auto-save at its end, and the application's focus, pause and quit passed on
// to every live component.
#include "engine/core/Engine.h"

namespace engine {

class PlatformSystem : public EngineSystem {
public:
    static constexpr int kOrder = 50;
    PlatformSystem();
    ~PlatformSystem() override;
    void OnInput() override;
    void OnFrameEnd() override;
    // Requests in flight are driven once a frame.
    bool Animating() const override;
    // When the auto-save of unsaved preferences falls due.
    double WakeAt() const override;

private:
    int focusListener_ = 0;
    int pauseListener_ = 0;
    int quitHandler_ = 0;
};

}  // namespace engine
