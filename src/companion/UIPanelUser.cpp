/*
 * Turns the name of the pressed button into an action: opening one of two configured pages, or
 * leaving the app.
 */
#include "companion/UIPanelUser.h"

#include "data/URLConfig.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Prefs.h"

namespace Empty {

void UIPanelUser::OnButtonDown(const std::string& name) {
    if (name == "suggestBtn") {
        engine::Log::Info("功能未开发");
    } else if (name == "btnAgreement") {
        URLConfig::Load();  // the settings name our own pages until read
        engine::Application::OpenURL(URLConfig::userAgreement);
    } else if (name == "btnPrivacy") {
        URLConfig::Load();
        engine::Application::OpenURL(URLConfig::userPrivacy);
    } else if (name == "btnExit") {
        // The state is cleared and saved before Quit, so that the next start can read 0. A failed
        // save is logged but does not stop the exit.
        engine::Prefs::SetInt(kLoginStateKey, 0);
        if (!engine::Prefs::Save()) engine::Log::Warning("UIPanelUser: the login state could not be saved");
        engine::Application::Quit();
    }
}

}  // namespace Empty
