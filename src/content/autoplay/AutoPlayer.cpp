/*
 * Drives the game from Update, which runs a chain of checks each frame and stops at the first that
 * claims it: end of run, loading screen, time limit, popups, move timer, and last a move. Buttons
 * are found by object name and pressed, while board objects get a release event through
 * SpriteClick. Two global events keep the score: a passed level raises `passed`, and a game start
 * resets the level clock and may flag the end. Times are game time, except for the sign-in retry
 * and the login wait, which use the wall clock.
 */
#include "content/autoplay/AutoPlayer.h"
#include "content/screens/LoadingScene.h"

#include <cmath>
#include <cstdio>
#include <set>
#include <thread>
#include <vector>

#include "data/DataManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/PointerEvent.h"
#include "engine/platform/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/level/FruitItem.h"
#include "game/level/FruitItemCtrl.h"
#include "game/level/Game.h"
#include "game/level/GameCtrl.h"
#include "game/level/GameData.h"
#include "game/level/NodeRecordCtrl.h"
#include "game/level/SpriteClick.h"
#include "game/props/PropCtrl.h"
#include "game/props/PropItem.h"
#include "services/GlobalEvent.h"
#include "services/GlobalEvents.h"
#include "ui/framework/UIManager.h"
#include "platform/UITapTapHealthTip.h"
#include "platform/YSDKLoom.h"
#include "ui/screens/UILoading.h"
#include "ui/screens/GamePause.h"
#include "ui/screens/UIPassLvPopUp.h"
#include "ui/screens/UITaskTipPopUp.h"

using engine::GameObject;
using VellEvents::GlobalEvent;
using VellEvents::GlobalEvents;

namespace content {
namespace {

constexpr std::array<E_PropType, 4> kButtonKinds = {E_PropType::Position, E_PropType::Bomb_Circle, E_PropType::Rainbow,
                                                    E_PropType::Knife};
// Entry i here, in kButtonKinds and in buttons_ must mean the same prop; kPropTurns holds indices
// into all three.
constexpr std::array<const char*, 4> kButtonNames = {"btnPosition", "btnBomb", "btnRainbow", "btnKnife"};
// The order props are tried in.
constexpr std::array<std::size_t, 4> kPropTurns = {2, 1, 3, 0};

// A completed tap on a board object, as the engine's input delivers it.
bool Tap(GameObject* target) {
    // True means that the tap was delivered, not that the board reacted to it.
    auto* click = target ? target->GetComponent<SpriteClick>() : nullptr;
    if (!click) return false;
    engine::PointerEvent release;
    release.phase = engine::PointerPhase::Release;
    click->OnTap(release);
    return true;
}

// The window manager's windows are its direct children: looking only there keeps the player's
// per-frame checks from walking the whole UI tree (the bulk of a headless frame otherwise).
template <class T>
T* OpenWindow(UIManager* ui) {
    if (!ui || !ui->gameObject()->activeInHierarchy()) return nullptr;
    for (engine::Transform* child : ui->transform()->children()) {
        GameObject* g = child->gameObject();
        if (!g->activeSelf()) continue;
        if (T* t = g->GetComponent<T>()) return t;
    }
    return nullptr;
}

// Depth first, testing the node itself before its children. A node with the right name but no
// Button does not end the search.
engine::Button* FindButton(engine::Transform* t, const std::string& name) {
    if (t->gameObject()->name() == name) {
        if (auto* b = t->gameObject()->GetComponent<engine::Button>()) return b;
    }
    for (engine::Transform* child : t->children()) {
        if (engine::Button* b = FindButton(child, name)) return b;
    }
    return nullptr;
}

// The first fruit of the largest live group, among the kinds an open task needs when
// taskKindsOnly; groups of at least minSize only.
GameObject* LargestGroup(bool taskKindsOnly, std::size_t minSize, std::size_t* size) {
    FruitItemCtrl& field = FruitItemCtrl::I();
    GameCtrl& game = GameCtrl::I();
    std::set<GameObject*> seen;
    GameObject* best = nullptr;
    // Starting one below minSize lets the strict comparison below do two jobs. With minSize 2 it
    // starts at 1, so a group of 2 qualifies, and a later group of equal size does not replace the
    // first.
    std::size_t bestSize = minSize > 0 ? minSize - 1 : 0;
    for (GameObject* g : field.GetAllFruit()) {
        auto* fruit = g->GetComponent<FruitItem>();
        if (!fruit || fruit->isDie() || !g->activeInHierarchy() || seen.count(g)) continue;
        if (taskKindsOnly) {
            bool open = false;
            // A kind counts as open if at least one task for it still has something left to
            // collect.
            for (const S_TaskInfo& t : game.taskInfo) open = open || (t.typeId == fruit->typeId && t.leftNum > 0);
            if (!open) continue;
        }
        const std::vector<GameObject*> group = field.GetTargetGroup(g);
        // The whole group is marked, so its other members are skipped and each group is measured
        // only once.
        seen.insert(group.begin(), group.end());
        if (group.size() > bestSize) {
            bestSize = group.size();
            best = g;
        }
    }
    // bestSize may still hold its starting value when nothing qualified, so 0 is reported then.
    if (size) *size = best ? bestSize : 0;
    return best;
}

}  // namespace

GameObject* AutoPlayer::LargestGroupFruit(int* size) {
    std::size_t n = 0;
    // A minimum of 1 lets a lone fruit count, unlike in TapGroup.
    GameObject* best = LargestGroup(false, 1, &n);
    if (size) *size = static_cast<int>(n);
    return best;
}

void AutoPlayer::Awake() {
    // Fail and Finish subtract this frame to get the length of the run.
    startFrame_ = engine::Time::frameCount();
    levelStart_ = engine::Time::time();
    next_ = levelStart_ + startDelay;
}

void AutoPlayer::OnEnable() {
    GlobalEvent::Addlistener(GlobalEvents::UIPassLvPopUp_Show, this, &AutoPlayer::OnPassed);
    GlobalEvent::Addlistener(GlobalEvents::Game_Start, this, &AutoPlayer::OnGameStart);
}

// Removes the same pairs that OnEnable added, so a disabled player gets no calls and enabling it
// again does not register it twice.
void AutoPlayer::OnDisable() {
    GlobalEvent::Removelistener(GlobalEvents::UIPassLvPopUp_Show, this, &AutoPlayer::OnPassed);
    GlobalEvent::Removelistener(GlobalEvents::Game_Start, this, &AutoPlayer::OnGameStart);
}

void AutoPlayer::OnPassed() {
    ++passed;
    // The time is counted from levelStart_, which the last game start or the loading screen set.
    engine::Log::Info("autoplay: a level passed after " + std::to_string(engine::Time::time() - levelStart_) + " s (" +
                      std::to_string(passed) + " so far)");
}

void AutoPlayer::OnGameStart() {
    levelStart_ = engine::Time::time();
    next_ = levelStart_ + startDelay;
    // Only a flag is set here; the next Update calls Finish. With levels = 2, the start that
    // follows the second pass sets it, while levels = 0 never ends the run this way.
    if (levels > 0 && passed >= levels) nextLevelStarted_ = true;
}

std::string AutoPlayer::Fingerprint() const {
    // FNV-1a over the fruits in board order.
    std::uint64_t hash = 14695981039346656037ull;
    // Takes all eight bytes of the value, lowest first, by shifting, so the result does not depend
    // on the machine's byte order. Each value changes the running hash, so the order of the calls
    // matters too.
    auto mix = [&hash](std::int64_t v) {
        for (int i = 0; i < 8; ++i) {
            hash ^= static_cast<std::uint64_t>(v >> (8 * i)) & 0xffu;
            hash *= 1099511628211ull;
        }
    };
    int fruits = 0;
    for (GameObject* g : FruitItemCtrl::I().GetAllFruit()) {
        const auto* fruit = g->GetComponent<FruitItem>();
        if (!fruit || fruit->isDie() || !g->activeInHierarchy()) continue;
        const engine::Vector3 p = g->transform()->position();
        mix(fruit->typeId);
        // Rounded to whole thousandths before hashing: 1.2344 becomes 1234, and so does 1.2341.
        mix(std::llround(p.x * 1000.0));
        mix(std::llround(p.y * 1000.0));
        ++fruits;
    }
    // Sixteen hex digits and the terminating zero.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return "autoplay: frame " + std::to_string(engine::Time::frameCount()) + " level " +
           std::to_string(GameData::I().lv + 1) + " score " + std::to_string(GameData::I().score()) + " board " + hex +
           " (" + std::to_string(fruits) + " fruits)";
}

std::string AutoPlayer::Summary() const {
    return "autoplay: passed " + std::to_string(passed) + " levels in " + std::to_string(frames) + " frames";
}

static UILoading* FindLoadingScreen() {
    // Looked for only on the loading scene: the game scene's tree is too large to search each frame.
    engine::Scene& scene = engine::SceneManager::GetActiveScene();
    if (scene.name() != kLoadingScene) return nullptr;
    for (GameObject* g : scene.roots()) {
        if (auto* ui = g->GetComponentInChildren<UILoading>()) return ui;
    }
    return nullptr;
}

// Takes at most one step per frame and returns true as long as the loading screen is found, which
// keeps Update from making moves. Agreeing comes first and happens once; sign-in may be pressed
// repeatedly until the scene changes.
bool AutoPlayer::OnLoadingScreen(double now) {
    UILoading* ui = FindLoadingScreen();
    if (!ui) {
        if (sawLoading_) {
            // The game scene is in: its first level starts now.
            sawLoading_ = false;
            // Both clocks restart here, so time spent loading counts neither towards the level
            // limit nor towards the start delay.
            levelStart_ = now;
            next_ = now + startDelay;
            engine::Log::Info("autoplay: the game scene is in at " + std::to_string(now) + " s");
        }
        return false;
    }
    if (!sawLoading_) {
        sawLoading_ = true;
        // The first sight of the screen starts the wait before the first press.
        loadingNext_ = now + loadingPressWait;
    }
    levelStart_ = now;  // the level time limit counts from the game scene on
    if (now < loadingNext_) return true;
    if (!agreed_) {
        GameObject* pop = ui->loaderPopTips.Get();
        engine::Button* agree = pop ? FindButton(pop->transform(), "btnAgree") : nullptr;
        if (!agree) {
            Fail("the consent popup has no btnAgree");
            return true;
        }
        agree->Press();
        agreed_ = true;
        loadingNext_ = now + loadingPressWait;
        engine::Log::Info("autoplay: pressed agree");
        return true;
    }
    GameObject* singin = ui->Singin.Get();
    if (!singin || !singin->activeInHierarchy()) return true;  // loading
    const auto wall = std::chrono::steady_clock::now();
    // The first press skips this wait, since signInPresses is still 0. Later ones are spaced in
    // real time because game time on fixed frames can run much faster than the login thread.
    if (signInPresses > 0 && wall - signInAt_ < std::chrono::duration<float>(signInRetryWait)) return true;
    engine::Button* press = FindButton(singin->transform(), "btnSingin");
    if (!press) {
        Fail("the sign-in group has no btnSingin");
        return true;
    }
    press->Press();
    ++signInPresses;
    if (waitForLoginAnswer) {
        const auto until = wall + std::chrono::seconds(30);
        // Blocks the frame while polling every millisecond. The 30 s limit keeps a missing answer
        // from hanging the run: it is logged and play goes on.
        while (YSDKLoom::PendingCount() == 0 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (YSDKLoom::PendingCount() == 0) engine::Log::Warning("autoplay: no login answer within 30 s");
    }
    // A failed login leaves the button there: pressed again after a while.
    signInAt_ = wall;
    loadingNext_ = now + loadingPressWait;
    engine::Log::Info("autoplay: pressed sign-in (" + std::to_string(signInPresses) + ")");
    return true;
}

void AutoPlayer::Update() {
    if (finished || failed) return;
    // Repeated each frame, as the instance may not exist yet on earlier ones.
    if (GamePause* pause = GamePause::Instance.Get()) pause->pauseOnFocusLoss = false;
    // Tested before the time limit and the popups, so a run that has reached its goal cannot fail
    // afterwards.
    if (nextLevelStarted_) {
        Finish();
        return;
    }
    const double now = engine::Time::time();
    if (OnLoadingScreen(now)) return;
    if (now - levelStart_ > levelTimeLimit) {
        Fail("level " + std::to_string(GameData::I().lv + 1) + " not passed within " +
             std::to_string(static_cast<int>(levelTimeLimit)) + " s");
        return;
    }
    if (PressNextLevel(now)) return;
    if (PressHealthTip(now)) return;
    // The task tip closes itself; the board waits under it.
    if (OpenWindow<UITaskTipPopUp>(UIManager::Instance.Get())) return;
    if (now < next_) return;
    // Counted from now rather than from the old next_, so a long frame or a popup is not followed
    // by a burst of moves to catch up.
    next_ = now + interval;
    // Once the tasks are complete the end of the level runs by itself.
    if (GameCtrl::I().isTaskComplete) return;
    FindButtons();
    ++moves_;
    // With propEvery = 5, moves 5, 10, 15 and so on try a prop first. If none can be used, the
    // move goes on to the taps below; 0 turns this off.
    if (propEvery > 0 && moves_ % propEvery == 0 && UseProp()) return;
    // The first success ends the move: a bomb, then a group some task needs, then any group.
    if (TapBomb() || TapGroup(true) || TapGroup(false)) return;
    // With no bomb or group to tap, a prop is the last way to change the board.
    UseProp();
}

void AutoPlayer::FindButtons() {
    engine::Canvas* canvas = NodeRecordCtrl::I().canvasGame.Get();
    if (!canvas) return;
    for (std::size_t i = 0; i < kButtonNames.size(); ++i) {
        // Found buttons are kept, so the tree is searched only for the empty places, again on each
        // move until they are filled.
        if (!buttons_[i]) {
            if (engine::Button* b = FindButton(canvas->transform(), kButtonNames[i])) buttons_[i] = b->gameObject();
        }
    }
}

bool AutoPlayer::PressNextLevel(double now) {
    auto* popup = OpenWindow<UIPassLvPopUp>(UIManager::Instance.Get());
    if (!popup) {
        // -1 stands for closed, so the next popup starts its own wait.
        popupSince_ = -1;
        return false;
    }
    // With popupWait = 2 and a popup first seen at 10.0 s, the press comes on the first frame from
    // 12.0 s on. If it stays open, the next follows at least 2 s later.
    if (popupSince_ < 0) popupSince_ = now;
    if (now - popupSince_ < popupWait) return true;
    popupSince_ = now;  // pressed again after another wait if the popup stays
    if (engine::Button* next = popup ? FindButton(popup->transform(), "btnNext") : nullptr) {
        next->Press();
        ++nextPresses;
    } else {
        engine::Log::Warning("autoplay: the level passed popup has no btnNext");
    }
    return true;
}

// Times its presses as PressNextLevel does, but with its own start time, so neither popup shortens
// the other's wait.
bool AutoPlayer::PressHealthTip(double now) {
    auto* tip = OpenWindow<UITapTapHealthTip>(UIManager::Instance.Get());
    if (!tip) {
        tipSince_ = -1;
        return false;
    }
    if (tipSince_ < 0) tipSince_ = now;
    if (now - tipSince_ < popupWait) return true;
    tipSince_ = now;
    if (engine::Button* sure = tip ? FindButton(tip->transform(), UITapTapHealthTip::kSureButton) : nullptr) {
        engine::Log::Info(std::string("autoplay: pressed the health tip's ") + tip->txtBtn->text());
        sure->Press();
    }
    return true;
}

bool AutoPlayer::TapBomb() {
    for (const auto& r : PropCtrl::I().mBombList) {
        GameObject* g = r.Get();
        auto* p = g ? g->GetComponent<PropItem>() : nullptr;
        if (!p || p->isDie() || !g->activeInHierarchy()) continue;
        // A bomb that cannot take a tap is passed over for the next one, so it does not use up the
        // move.
        if (!Tap(g)) continue;
        ++bombTaps;
        return true;
    }
    return false;
}

// Goes round kPropTurns from propTurn_ and presses the first button that is present, alive and in
// stock. From 0 the order is Rainbow, Bomb_Circle, Knife, Position. If Rainbow is out and
// Bomb_Circle is pressed at k = 1, propTurn_ becomes 2 and the next call starts at Knife, so one
// well-stocked prop does not crowd out the rest.
bool AutoPlayer::UseProp() {
    DataManager& data = DataManager::I();
    for (std::size_t k = 0; k < kPropTurns.size(); ++k) {
        const std::size_t i = kPropTurns[(propTurn_ + k) % kPropTurns.size()];
        GameObject* button = buttons_[i].Get();
        auto* prop = button ? button->GetComponent<PropItem>() : nullptr;
        auto* press = button ? button->GetComponent<engine::Button>() : nullptr;
        if (!prop || !press || prop->isDie() || data.GetPropNumByType(kButtonKinds[i]) <= 0) continue;
        propTurn_ = (propTurn_ + k + 1) % kPropTurns.size();
        press->Press();
        ++propUses;
        return true;
    }
    // propTurn_ is left as it was when nothing could be pressed.
    return false;
}

bool AutoPlayer::TapGroup(bool taskKindsOnly) {
    // A lone fruit bursts too, but only a group moves the board on.
    GameObject* best = LargestGroup(taskKindsOnly, 2, nullptr);
    if (!best || !Tap(best)) return false;
    ++taps;
    return true;
}

// Setting `failed` makes later Updates return at once, so the first reason given there is the one
// that stands. `frames` is filled before Quit is asked for, ready for Summary.
void AutoPlayer::Fail(const std::string& why) {
    failed = true;
    frames = engine::Time::frameCount() - startFrame_;
    engine::Log::Error("autoplay: " + why);
    engine::Application::Quit();
}

// The level logged is the one just started, not the last one passed.
void AutoPlayer::Finish() {
    finished = true;
    frames = engine::Time::frameCount() - startFrame_;
    engine::Log::Info("autoplay: level " + std::to_string(GameData::I().lv + 1) + " started; " + std::to_string(taps) +
                      " group taps, " + std::to_string(bombTaps) + " bomb taps, " + std::to_string(propUses) + " props");
    engine::Application::Quit();
}

}  // namespace content
