#pragma once
// Shared pieces of the UI tests: a headless screen of a chosen size, a canvas, and helpers that
// read where a rectangle ends up on screen and tap it through the event system.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UIFactory.h"
#include "support/EngineFixture.h"

namespace jjtest {

class UITest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Screen::SetResolution(1080, 1920);
    }

    // A component added to an object that is still inactive, so its settings are in place when
    // it wakes; the object is activated after `fill`.
    template <class T, class F>
    T* Woken(engine::GameObject* go, F fill) {
        go->SetActive(false);
        T* c = go->AddComponent<T>();
        fill(*c);
        go->SetActive(true);
        return c;
    }

    // An orthographic game camera as the game scene has it (10.8 units across at 9:16).
    engine::Camera* MakeCamera() {
        auto* go = engine::GameObject::Create("Main Camera");
        go->tag = "MainCamera";
        go->transform()->SetPosition({0, 0, -10});
        auto* cam = go->AddComponent<engine::Camera>();
        cam->orthographicSize = 9.6f;
        return cam;
    }

    // Screen rectangle (pixels, bottom-left origin) a layout rectangle covers.
    static engine::Rect ScreenRect(const engine::RectTransform& rt) {
        const engine::Canvas* canvas = rt.gameObject()->GetComponentInParent<engine::Canvas>();
        const engine::Camera* cam = canvas ? canvas->eventCamera() : nullptr;
        engine::Vector3 c[4];
        rt.GetWorldCorners(c);
        const engine::Vector2 a = engine::RectTransformUtility::WorldToScreenPoint(cam, c[0]);
        const engine::Vector2 b = engine::RectTransformUtility::WorldToScreenPoint(cam, c[2]);
        return {a.x, a.y, b.x - a.x, b.y - a.y};
    }

    static engine::Vector2 CenterOf(engine::GameObject* go) {
        return engine::RectTransformUtility::ScreenCenterOf(*dynamic_cast<engine::RectTransform*>(go->transform()));
    }
    void Tap(engine::GameObject* go) { engine::EventSystem::Get().Tap(CenterOf(go)); }
    void Tap(engine::Vector2 screen) { engine::EventSystem::Get().Tap(screen); }
};

}  // namespace jjtest
