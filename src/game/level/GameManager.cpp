/*
 * Registers the scene's manager in a static slot and carries out whole-scene changes.
 */
#include "game/level/GameManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tween.h"
#include "services/audio/AudioManager.h"
#include "ui/framework/UIManager.h"

void GameManager::Awake() {
    Instance = this;
    // The flag is static and outlives this component, so a process reset has to clear it
    // explicitly.
    engine::OnProcessReset([] { hasInited = false; });
    hasInited = true;
}

void GameManager::StartGame() {
    if (UIManager* ui = UIManager::Instance.Get()) ui->LockUserTouch(false);
}

void GameManager::GoToCollectScene() { engine::SceneManager::LoadScene("GameCollect"); }

engine::Routine GameManager::_ResetGame() {
    co_await engine::Wait(0.5);
    AudioManager::Instance()->StopSE();
    // Tweens are stopped before the load so that none keeps running on objects of the scene being
    // replaced.
    engine::Tweens::KillAll();
    engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().name());
}
