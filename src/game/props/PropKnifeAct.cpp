/*
 * Flies a pooled knife object across the play area and collects the fruits its trigger touches.
 * Act turns the border's corners into four path points and starts a tween that finishes in End,
 * which hands the object back to its pool. While the tween moves the knife, OnTriggerEnter2D
 * starts a collection routine on it for a live fruit it meets. The event sent with true at the
 * start is answered by one with false in End, also when the corners are missing.
 */
#include "game/props/PropKnifeAct.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/TrailRenderer.h"
#include "engine/tween/TweenShortcuts.h"
#include "game/level/FruitItem.h"
#include "game/level/GameCtrl.h"
#include "game/level/NodeRecordCtrl.h"
#include "services/GlobalEvent.h"
#include "services/GlobalEvents.h"
#include "services/MyRandom.h"
#include "services/pool/E_EasyPollType.h"
#include "services/pool/EasyPoolMgr.h"

using engine::GameObject;
using engine::Vector3;
using VellEvents::GlobalEvent;
using VellEvents::GlobalEvents;
using VellUtils::MyRandom;

std::optional<std::array<Vector3, 4>> PropKnifeAct::ReadCorners() {
    GameObject* border = NodeRecordCtrl::I().borderRoot.Get();
    if (!border) return std::nullopt;
    static constexpr const char* kNames[] = {"pointLD", "pointLU", "pointRD", "pointRU"};
    std::array<Vector3, 4> corners{};
    // Presence is tracked apart from the positions, because a corner may sit at the origin and a
    // zero vector could not mean missing.
    std::array<bool, 4> found{};
    for (engine::Transform* child : border->transform()->children()) {
        for (int key = 0; key < 4; ++key) {
            if (child->gameObject()->name() == kNames[key]) {
                corners[static_cast<std::size_t>(key)] = child->position();
                found[static_cast<std::size_t>(key)] = true;
            }
        }
    }
    for (bool f : found) {
        if (!f) return std::nullopt;
    }
    return corners;
}

std::array<Vector3, 4> PropKnifeAct::BuildPath(const std::array<Vector3, 4>& c) {
    const Vector3& ld = c[0];
    const Vector3& lu = c[1];
    const Vector3& rd = c[2];
    const Vector3& ru = c[3];
    const float width = rd.x - ld.x;
    auto r = [] { return MyRandom::Range(0.f, 1.f); };
    auto s = [] { return MyRandom::Range(0.2f, 0.45f); };
    std::array<Vector3, 4> p{};
    // The outer points lie 1 unit before the left edge and 2 past the right one; the inner ones
    // keep 0.2 to 0.45 of the width from their own side, so the second stays left of the third.
    // With ld.x = -3 and rd.x = 3, s1 = 0.2 and s2 = 0.45 give x values of -4, -1.8, 0.3 and 5.
    p[0] = Vector3(ld.x - 1, ld.y + r() * (lu.y - ld.y), 0);
    const float s1 = s();
    p[1] = Vector3(ld.x + s1 * width, ld.y + r() * (lu.y - ld.y), 0);
    const float s2 = s();
    p[2] = Vector3(rd.x - s2 * width, rd.y + r() * (ru.y - rd.y), 0);
    p[3] = Vector3(rd.x + 2, rd.y + r() * (ru.y - rd.y), 0);
    return p;
}

void PropKnifeAct::Act() {
    GlobalEvent::Dispatcher(GlobalEvents::UIProp_Knife_PS, true);
    const auto corners = ReadCorners();
    if (!corners) {
        engine::Log::Warning("PropKnifeAct: the theme's border has no pointLD, pointLU, pointRD and pointRU");
        End();
        return;
    }
    const std::array<Vector3, 4> path = BuildPath(*corners);
    transform()->SetPosition(path[0]);
    // Sums the straight distances, so 12 units take 1.25 seconds; a curved path is longer than
    // that, and the knife then moves a little faster than kSpeed.
    const float duration =
        (glm::distance(path[0], path[1]) + glm::distance(path[1], path[2]) + glm::distance(path[2], path[3])) / kSpeed;
    engine::Ref<PropKnifeAct> self(this);
    engine::Tweens::Sequence()
        .Append(engine::DOPath(transform(), std::span<const Vector3>(path), duration, engine::PathType::CatmullRom,
                               engine::PathMode::Full3D, 10)
                    .SetEase(engine::Ease::Linear))
        .AppendInterval(kTail)
        .AppendCallback([self] {
            if (PropKnifeAct* knife = self.Get()) knife->End();
        })
        .SetTarget(gameObject());
}

void PropKnifeAct::End() {
    GlobalEvent::Dispatcher(GlobalEvents::UIProp_Knife_PS, false);
    // Trails are emptied before the object goes back, or the next flight could begin with a streak
    // from this one's end.
    for (engine::TrailRenderer* trail : gameObject()->GetComponentsInChildren<engine::TrailRenderer>(true)) trail->Clear();
    EasyPoolMgr::Return(E_EasyPollType::PropKnifeActItem, gameObject());
}

void PropKnifeAct::OnTriggerEnter2D(engine::Collider2D& other) {
    GameObject* g = other.gameObject();
    auto* fruit = g ? g->GetComponent<FruitItem>() : nullptr;
    if (!fruit) {
        // A fruit's collider may sit below its body's object.
        if (engine::Rigidbody2D* body = other.attachedRigidbody()) fruit = body->gameObject()->GetComponent<FruitItem>();
    }
    if (!fruit || fruit->isDie() || !isActiveAndEnabled()) return;
    StartRoutine(GameCtrl::I().PutGroupInOrder({fruit->gameObject()}, 1));
}
