#pragma once
// The scripted player of the game scene: it plays level after level as a player would, through
// the same entry points a player's taps reach. Every `interval` seconds while a level runs it
// sets off a board bomb if there is one, now and then presses one of the HUD's prop buttons the
// inventory allows, and otherwise taps the largest group of a kind a task still needs (or any
// group, to move the board on). It waits while the task tip shows, and with the level passed
// popup open it presses its "btnNext" once the popup has shown for `popupWait` seconds; the
// health tip for minors likewise gets its one button pressed.
//
// Started on the loading scene, it first goes through it as a player does: once the consent popup
// has opened it presses "agree", then the sign-in button (again if a login fails), and waits for
// the game scene; keep its object across scene loads for that.
//
// With `levels` > 0 it finishes once that many levels are passed and the next one has started,
// and asks the frame loop to end. A level that does not end within levelTimeLimit seconds of
// game time is an error; so is the loop ending before the player finished.
#include <array>
#include <chrono>
#include <cstdint>
#include <string>

#include "data/E_PropType.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace content {

class AutoPlayer : public engine::Component {
public:
    int levels = 0;
    float interval = 0.4f;
    // After a level's start, the initial fill falls for a while before the first move.
    float startDelay = 1.2f;
    float levelTimeLimit = 600.f;
    // Every propEvery-th move tries an inventory prop first.
    int propEvery = 5;
    float popupWait = 2.f;
    // On the loading screen: the game time before each press there, and the wall-clock time
    // before pressing sign-in again (the login answers from another thread, in real time).
    float loadingPressWait = 0.8f;
    float signInRetryWait = 2.f;
    // Headless runs on fixed frames: after pressing sign-in, hold the frame until the login's
    // answer (from another thread, in real time) is posted, so it lands in the next frame and a
    // seed plays the same game every time.
    bool waitForLoginAnswer = false;

    // ---- progress ----
    int passed = 0;
    int taps = 0;
    int bombTaps = 0;
    int propUses = 0;
    int nextPresses = 0;
    int signInPresses = 0;
    bool finished = false;
    bool failed = false;
    // Frames from the player's creation to its finish.
    std::uint64_t frames = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // The line a finished run reports.
    std::string Summary() const;
    // What the run has come to, for telling two runs apart: the frame, the level and its score,
    // and a hash of each live fruit's kind and position (to a thousandth of a unit).
    std::string Fingerprint() const;
    // The first fruit of the largest live group (ties: the first found); nullptr on an empty board.
    static engine::GameObject* LargestGroupFruit(int* size = nullptr);

private:
    // True while the loading scene is the active one (its steps are taken then).
    bool OnLoadingScreen(double now);
    void OnPassed();
    void OnGameStart();
    void FindButtons();
    // True while the level passed popup is open (no other move then).
    bool PressNextLevel(double now);
    // The same for the health tip for minors: its one button is pressed after popupWait.
    bool PressHealthTip(double now);
    bool TapBomb();
    bool UseProp();
    bool TapGroup(bool taskKindsOnly);
    void Fail(const std::string& why);
    void Finish();

    std::uint64_t startFrame_ = 0;
    double next_ = -1;
    double levelStart_ = 0;
    double popupSince_ = -1;
    double tipSince_ = -1;
    bool nextLevelStarted_ = false;
    bool sawLoading_ = false;
    bool agreed_ = false;
    double loadingNext_ = -1;
    std::chrono::steady_clock::time_point signInAt_{};
    int moves_ = 0;
    std::size_t propTurn_ = 0;
    // Position, Bomb_Circle, Rainbow, Knife buttons.
    std::array<engine::Ref<engine::GameObject>, 4> buttons_;
};

}  // namespace content
