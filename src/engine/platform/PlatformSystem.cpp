/*
 * Ties the HTTP client and the preference store to the frame loop, and holds its Application
 * handlers from construction to destruction; they look the engine up at each event.
 */
#include "engine/platform/PlatformSystem.h"

#include "engine/platform/Application.h"
#include "engine/platform/Http.h"
#include "engine/platform/Prefs.h"

namespace engine {

PlatformSystem::PlatformSystem() {
    focusListener_ = Application::AddFocusListener([](bool focused) { Engine::Get().NotifyApplicationFocus(focused); });
    pauseListener_ = Application::AddPauseListener([](bool paused) { Engine::Get().NotifyApplicationPause(paused); });
    quitHandler_ = Application::AddQuittingHandler([] { Engine::Get().NotifyApplicationQuit(); });
}

PlatformSystem::~PlatformSystem() {
    Application::RemoveListener(focusListener_);
    Application::RemoveListener(pauseListener_);
    Application::RemoveQuittingHandler(quitHandler_);
}

void PlatformSystem::OnInput() { Http::Pump(); }

void PlatformSystem::OnFrameEnd() { Prefs::Pump(Time::unscaledTime()); }

bool PlatformSystem::Animating() const { return Http::ActiveCount() > 0; }

// Infinity when nothing is unsaved; minus infinity when a change has no start time yet, which the
// next Prefs::Pump gives it.
double PlatformSystem::WakeAt() const { return Prefs::AutoSaveDueAt(); }

}  // namespace engine
