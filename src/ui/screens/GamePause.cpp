/*
 * Keeps paused_, the engine's paused flag and the audio's pause in step. Pause asks BlockedBy
 * first, then opens the overlay, and only after that stops the game; Resume closes the overlay and
 * starts everything again. Loss of focus arrives through a listener that lives from OnEnable to
 * OnDisable.
 */
#include "ui/screens/GamePause.h"

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "game/level/App.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/UIPausePopUp.h"

using namespace engine;

void GamePause::Awake() { Instance = Ref<GamePause>(this); }

void GamePause::OnEnable() {
    focusListener_ = Application::AddFocusListener([self = Ref<GamePause>(this)](bool focused) {
        // Coming back does not resume: the player does, from the overlay.
        if (GamePause* p = self.Get(); p && !focused && p->pauseOnFocusLoss) p->Pause();
    });
}

void GamePause::OnDisable() {
    Application::RemoveListener(focusListener_);
    focusListener_ = 0;
    // The engine and the sound must not stay stopped after the scene has gone.
    if (paused_) Resume();
}

void GamePause::OnDestroy() {
    // Cleared only if it still points here, so a newer instance that has taken over is not lost.
    if (Instance.Get() == this) Instance = {};
}

std::string GamePause::BlockedBy() const {
    if (App::GameCtrl().isTaskComplete) return "the level is being finished";
    const UIManager* ui = UIManager::Instance.Get();
    if (!ui) return {};
    if (const GameObject* blocker = ui->mBlocker.Get(); blocker && blocker->activeSelf()) return "the touch blocker";
    for (const Transform* child : ui->transform()->children()) {
        const GameObject* go = child->gameObject();
        // The HUD this component sits on is a child too and must not count as a cover.
        if (go == gameObject() || !go->activeSelf() || go->IsDestroying()) continue;
        return go->name();
    }
    return {};
}

bool GamePause::Pause() {
    if (paused_) return true;
    if (const std::string why = BlockedBy(); !why.empty()) {
        Log::Info("GamePause: not paused, " + why + " covers the board");
        return false;
    }
    UIManager* ui = UIManager::Instance.Get();
    UIPausePopUp* overlay = ui ? ui->GetWindow<UIPausePopUp>(true) : nullptr;
    // Checked before any flag changes, so a failed pause leaves the game running instead of frozen
    // with no way to resume.
    if (!overlay) {
        Log::Error("GamePause: no pause overlay to open");
        return false;
    }
    overlay->Open();
    overlay_ = Ref<UIPausePopUp>(overlay);
    paused_ = true;
    Engine::Get().paused = true;
    Audio::SetPaused(true);
    Log::Info("GamePause: paused");
    return true;
}

void GamePause::Resume() {
    if (!paused_) return;
    // Cleared first, so a second Resume made while the overlay closes would return at once.
    paused_ = false;
    if (UIPausePopUp* overlay = overlay_.Get()) overlay->Close();
    Engine::Get().paused = false;
    Audio::SetPaused(false);
    Log::Info("GamePause: resumed");
}
