/*
 * Turns window key events into injected pointer taps and keeps a ring on one chosen fruit. The
 * listener set in OnEnable hands key-downs to OnKey, which looks at the pause state first, then at
 * the topmost popup, then at the board. Arrows go to MoveHighlight, which stores its choice in
 * target_ and has PlaceRing show it; LateUpdate repeats PlaceRing, so the ring follows a moving
 * fruit. TapUI and TapWorld both end in TapAtScreen. When the highlighted fruit goes, lastAt_
 * keeps its place as the starting point for the next arrow.
 */
#include "ui/screens/GameKeyboard.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/level/FruitItem.h"
#include "game/level/FruitItemCtrl.h"
#include "platform/UITapTapHealthTip.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/GamePause.h"
#include "ui/screens/UIPausePopUp.h"

using namespace engine;

namespace {

// Over fruits, bombs and the knife's sweep, under the UI.
constexpr int kRingOrder = 400;
constexpr float kRingSize = 1.6f;  // world units: a fruit and a margin

// The order of names is their priority: a later name is searched for only when no earlier one is
// shown anywhere under popup.
GameObject* FirstButton(GameObject* popup, std::initializer_list<const char*> names) {
    for (const char* n : names) {
        if (GameObject* b = GameKeyboard::FindShown(popup, n)) return b;
    }
    return nullptr;
}

bool IsPauseOverlay(const GameObject* go) { return go && go->GetComponent<UIPausePopUp>(); }

}  // namespace

void GameKeyboard::Awake() {
    auto* ring = GameObject::Create("keyHighlight");
    auto* sr = ring->AddComponent<SpriteRenderer>(Sprite::Load("atlas/Board/key_ring"));
    sr->sortingOrder = kRingOrder;
    if (sr->sprite) {
        const Vector2 s = sr->sprite->size();
        // The width check avoids a division by zero. A sprite 3.2 units wide gets the scale 1.6 /
        // 3.2 = 0.5.
        if (s.x > 0) ring->transform()->SetLocalScale({kRingSize / s.x, kRingSize / s.y, 1});
    }
    // Hidden until MoveHighlight first finds a fruit.
    ring->SetActive(false);
    ring_ = Ref<GameObject>(ring);
}

void GameKeyboard::OnEnable() {
    RenderSystem* rs = RenderSystem::Find();
    if (!rs || !rs->window()) return;
    // The lambda holds a Ref rather than a bare this, so an event arriving after the component has
    // gone ends at the null check.
    windowListener_ = rs->window()->AddEventListener([self = Ref<GameKeyboard>(this)](const SDL_Event& e) {
        GameKeyboard* k = self.Get();
        if (!k || e.type != SDL_KEYDOWN) return;
        const SDL_Keycode key = e.key.keysym.sym;
        const bool arrow = key == SDLK_LEFT || key == SDLK_RIGHT || key == SDLK_UP || key == SDLK_DOWN;
        // A held arrow walks on; a held button key does not tap again and again.
        if (e.key.repeat && !arrow) return;
        k->OnKey(key, e.key.keysym.mod);
    });
}

void GameKeyboard::OnDisable() {
    // Zero means that no listener was added, as when OnEnable found no window.
    if (windowListener_ == 0) return;
    if (RenderSystem* rs = RenderSystem::Find(); rs && rs->window()) rs->window()->RemoveEventListener(windowListener_);
    windowListener_ = 0;
}

GameObject* GameKeyboard::TopPopup() const {
    const UIManager* ui = UIManager::Instance.Get();
    if (!ui) return nullptr;
    const auto& children = ui->transform()->children();
    // The last child counts as the topmost, hence the backward walk. The component's own object is
    // skipped, or the HUD would count as an open popup and block play keys.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        GameObject* go = (*it)->gameObject();
        if (go == gameObject() || !go->activeSelf() || go->IsDestroying() || IsPauseOverlay(go)) continue;
        return go;
    }
    return nullptr;
}

void GameKeyboard::OnKey(SDL_Keycode key, Uint16 mod) {
    GamePause* pause = GamePause::Instance.Get();
    const bool paused = pause && pause->paused();
    // The overlay is the top of everything while the game is paused.
    if (paused) {
        if (key == SDLK_ESCAPE || key == SDLK_p || key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_SPACE) {
            GameObject* overlay = UIManager::Instance ? UIManager::Instance->transform()->gameObject() : nullptr;
            // If the resume button cannot be tapped, the game is resumed directly, so a missing or
            // hidden button cannot leave the player stuck in the pause.
            if (!TapUI(FindShown(overlay, UIPausePopUp::kResumeButton))) pause->Resume();
        }
        return;
    }
    GameObject* popup = TopPopup();
    switch (key) {
        case SDLK_ESCAPE:
            // An open popup takes Escape even when it has neither button: TapUI then gets null and
            // nothing happens, and no pause is tried.
            if (popup) TapUI(FirstButton(popup, {"btnClose", UITapTapHealthTip::kSureButton}));
            else if (pause) pause->Pause();
            return;
        case SDLK_p:
            if (pause) pause->Pause();
            return;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_SPACE:
            // Alt+Enter belongs to the window (fullscreen).
            if (key == SDLK_RETURN && (mod & KMOD_ALT)) return;
            // The order differs from Escape: moving on comes first here and closing comes last.
            if (popup) TapUI(FirstButton(popup, {"btnNext", UITapTapHealthTip::kSureButton, "btnClose"}));
            else if (IsLiveFruit(target_.Get())) TapWorld(target_.Get());
            return;
        case SDLK_LEFT: if (!popup) MoveHighlight({-1, 0}); return;
        case SDLK_RIGHT: if (!popup) MoveHighlight({1, 0}); return;
        case SDLK_UP: if (!popup) MoveHighlight({0, 1}); return;
        case SDLK_DOWN: if (!popup) MoveHighlight({0, -1}); return;
        default: break;
    }
    int prop = -1;
    // The key codes of 1 to 4 are consecutive, so the key 3 gives index 2, the third prop button.
    // Other keys leave prop at -1 and do nothing.
    if (key >= SDLK_1 && key <= SDLK_4) prop = static_cast<int>(key - SDLK_1);
    else if (key >= SDLK_KP_1 && key <= SDLK_KP_4) prop = static_cast<int>(key - SDLK_KP_1);
    if (prop >= 0) TapUI(propButtons[static_cast<std::size_t>(prop)].Get());
}

bool GameKeyboard::IsLiveFruit(const GameObject* go) const {
    if (!go || !go->activeInHierarchy() || go->IsDestroying()) return false;
    const auto* fruit = go->GetComponent<FruitItem>();
    return fruit && !fruit->isDie();
}

bool GameKeyboard::MoveHighlight(Vector2 dir) {
    std::vector<GameObject*> fruits;
    for (GameObject* f : FruitItemCtrl::I().GetAllFruit()) {
        if (IsLiveFruit(f)) fruits.push_back(f);
    }
    if (fruits.empty()) return false;
    GameObject* current = IsLiveFruit(target_.Get()) ? target_.Get() : nullptr;
    GameObject* best = nullptr;
    // This branch serves only until the ring has first been placed; from then on lastAt_ holds a
    // position even when no fruit is highlighted.
    if (!current && !lastAt_) {
        // The first press lands in the middle of the pile.
        Vector2 mid{0, 0};
        for (GameObject* f : fruits) mid += Vector2(f->transform()->position());
        mid /= static_cast<float>(fruits.size());
        float bestD = std::numeric_limits<float>::max();
        for (GameObject* f : fruits) {
            const float d = glm::length(Vector2(f->transform()->position()) - mid);
            if (d < bestD) bestD = d, best = f;
        }
    } else {
        const Vector2 from = current ? Vector2(current->transform()->position()) : Vector2(*lastAt_);
        float bestScore = std::numeric_limits<float>::max();
        for (GameObject* f : fruits) {
            if (f == current) continue;
            const Vector2 d = Vector2(f->transform()->position()) - from;
            // With dir of length 1, the dot product is the distance ahead and the cross product
            // the distance to the side.
            const float along = glm::dot(d, dir);
            const float across = std::abs(d.x * dir.y - d.y * dir.x);
            // Ahead, and within 60 degrees of the direction; sideways distance costs double.
            if (along <= 0.05f || across > along * 1.8f) continue;
            // Going right, a fruit at offset (1, 0.5) scores 1 + 2 * 0.5 = 2 and loses to one
            // straight ahead at (1.8, 0), which scores 1.8.
            const float score = along + 2.f * across;
            if (score < bestScore) bestScore = score, best = f;
        }
    }
    // With nothing in that direction the old target and ring stay as they are.
    if (!best) return false;
    target_ = Ref<GameObject>(best);
    PlaceRing();
    return true;
}

void GameKeyboard::PlaceRing() {
    GameObject* ring = ring_.Get();
    if (!ring) return;
    GameObject* t = target_.Get();
    if (!IsLiveFruit(t)) {
        // The fruit went (collected, or the level reset): the next arrow starts from here.
        if (t) lastAt_ = t->transform()->position();
        target_ = {};
        ring->SetActive(false);
        return;
    }
    const Vector3 at = t->transform()->position();
    // Refreshed on each placement, so the last position is still known if the object itself is
    // gone by the next frame.
    lastAt_ = at;
    ring->transform()->SetPosition({at.x, at.y, at.z - 0.1f});
    ring->SetActive(true);
}

void GameKeyboard::LateUpdate() {
    // The ring's own state is tested too: once the fruit object no longer exists target_ is empty,
    // and PlaceRing must still run once to hide the ring.
    if (target_ || (ring_ && ring_->activeSelf())) PlaceRing();
}

void GameKeyboard::TapAtScreen(Vector2 px) {
    // Pointer events are in window points; the drawable may have more pixels (high-DPI).
    float scale = 1.f;
    if (const RenderSystem* rs = RenderSystem::Find(); rs && rs->window()) scale = rs->window()->pixelScale();
    // At a pixel scale of 2, drawable pixel 600 becomes window point 300. A scale of zero or less
    // is treated as 1.
    const Vector2 at = px / (scale > 0 ? scale : 1.f);
    InputSystem& input = Engine::Get().System<InputSystem>();
    // Read before the injected events, which move the pointer, so that the last Move can put it
    // back.
    const Vector2 mouse = input.mousePosition();
    input.Inject({PointerPhase::Move, PointerEvent::kMouse, 0, at, {0, 0}});
    input.Inject({PointerPhase::Press, PointerEvent::kMouse, 0, at, {0, 0}});
    input.Inject({PointerPhase::Release, PointerEvent::kMouse, 0, at, {0, 0}});
    // The real mouse is where it was.
    input.Inject({PointerPhase::Move, PointerEvent::kMouse, 0, mouse, {0, 0}});
}

// Searches depth first, a parent before its children, so with duplicate names the first in child
// order wins.
GameObject* GameKeyboard::FindShown(GameObject* root, const std::string& name) {
    if (!root || !root->activeInHierarchy()) return nullptr;
    if (root->name() == name) return root;
    for (Transform* child : root->transform()->children()) {
        if (GameObject* found = FindShown(child->gameObject(), name)) return found;
    }
    return nullptr;
}

bool GameKeyboard::TapUI(GameObject* element) {
    // An element that is null, hidden or without a RectTransform has no screen centre to tap and
    // gives false.
    auto* rt = element && element->activeInHierarchy() ? dynamic_cast<RectTransform*>(element->transform()) : nullptr;
    if (!rt) return false;
    TapAtScreen(RectTransformUtility::ScreenCenterOf(*rt));
    return true;
}

bool GameKeyboard::TapWorld(GameObject* object) {
    const Camera* cam = Camera::main();
    if (!object || !cam) return false;
    const Vector3 p = cam->WorldToScreenPoint(object->transform()->position());
    TapAtScreen({p.x, p.y});
    return true;
}
