/*
 * Listens for key-downs on the window while enabled and turns a confirm key into a tap on
 * whichever button is foremost at that moment. OnKey filters the keys, MainButton chooses the
 * button from what is currently shown, and GameKeyboard does the search and the tap.
 */
#include "ui/screens/LoadingKeyboard.h"

#include <string>

#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "platform/UITapTapHealthTip.h"
#include "ui/screens/GameKeyboard.h"
#include "ui/screens/UILoading.h"

using namespace engine;

void LoadingKeyboard::OnEnable() {
    RenderSystem* rs = RenderSystem::Find();
    if (!rs || !rs->window()) return;
    windowListener_ = rs->window()->AddEventListener([self = Ref<LoadingKeyboard>(this)](const SDL_Event& e) {
        LoadingKeyboard* k = self.Get();
        // Repeats are dropped, so holding Enter cannot press the consent button and then run on
        // into signing in.
        if (!k || e.type != SDL_KEYDOWN || e.key.repeat) return;
        k->OnKey(e.key.keysym.sym, e.key.keysym.mod);
    });
}

void LoadingKeyboard::OnDisable() {
    if (windowListener_ == 0) return;
    if (RenderSystem* rs = RenderSystem::Find(); rs && rs->window()) rs->window()->RemoveEventListener(windowListener_);
    windowListener_ = 0;
}

GameObject* LoadingKeyboard::MainButton() const {
    const UILoading* ui = gameObject()->GetComponent<UILoading>();
    if (!ui) return nullptr;
    // Topmost first: the health tip over everything, then the consent over the sign-in button.
    for (const auto& root : SceneManager::GetActiveScene().roots()) {
        if (auto* tip = root->GetComponentInChildren<UITapTapHealthTip>()) {
            if (GameObject* sure = GameKeyboard::FindShown(tip->gameObject(), UITapTapHealthTip::kSureButton)) return sure;
        }
    }
    // FindShown gives nullptr for a missing or hidden root, so a closed consent falls through to
    // the sign-in button.
    if (GameObject* agree = GameKeyboard::FindShown(ui->loaderPopTips.Get(), "btnAgree")) return agree;
    return GameKeyboard::FindShown(ui->Singin.Get(), "btnSingin");
}

void LoadingKeyboard::OnKey(SDL_Keycode key, Uint16 mod) {
    if (key != SDLK_RETURN && key != SDLK_KP_ENTER && key != SDLK_SPACE) return;
    // Alt+Enter belongs to the window (fullscreen).
    if (key == SDLK_RETURN && (mod & KMOD_ALT)) return;
    // With no button shown, TapUI receives nullptr and the key does nothing.
    GameKeyboard::TapUI(MainButton());
}
