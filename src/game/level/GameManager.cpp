#include "game/level/GameManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tween.h"
#include "services/audio/AudioManager.h"

void GameManager::Awake() {
    Instance = this;
    hasInited = true;
}

void GameManager::StartGame() {
    // UIManager::LockUserTouch(false) once the window manager is built; until then nothing
    // locks touches, so there is nothing to unlock.
}

void GameManager::GoToCollectScene() { engine::SceneManager::LoadScene("GameCollect"); }

engine::Routine GameManager::_ResetGame() {
    co_await engine::Wait(0.5);
    AudioManager::Instance()->StopSE();
    engine::Tweens::KillAll();
    engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().name());
}
