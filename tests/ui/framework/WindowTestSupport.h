#pragma once
// Shared pieces of the window framework tests: a 1080 x 1920 screen, a UI canvas holding the
// window manager's object, small window classes and template builders.
#include <functional>
#include <string>

#include "engine/UITestSupport.h"
#include "engine/core/Prefab.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "game/props/AmnCommon.h"
#include "services/GlobalEvent.h"
#include "ui/framework/UIAlertOpen.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPopAnimate.h"

namespace jjtest {

// Window classes: ordinary components told apart by their type.
class WinA : public engine::Component {
public:
    JJ_COPYABLE(WinA)
    WinA() = default;
};
class WinB : public engine::Component {
public:
    JJ_COPYABLE(WinB)
    WinB() = default;
};

class WindowTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        canvas = engine::UIFactory::CreateCanvas("Canvas");
    }

    // The manager on a full-screen "Windows" rectangle under the canvas (or on the canvas
    // itself), woken once `fill` has put its children and settings in place.
    UIManager* MakeManager(const std::function<void(engine::GameObject* windows, UIManager& m)>& fill = {},
                           bool onCanvas = false) {
        engine::GameObject* go = onCanvas ? canvas->gameObject()
                                          : engine::UIFactory::CreateRect("Windows", canvas->transform())->gameObject();
        if (!onCanvas) dynamic_cast<engine::RectTransform*>(go->transform())->Stretch();
        go->SetActive(false);
        auto* m = go->AddComponent<UIManager>();
        if (fill) fill(go, *m);
        go->SetActive(true);
        return m;
    }

    // A full-screen window object under parent.
    static engine::GameObject* MakeWindow(const std::string& name, engine::Transform* parent) {
        auto* rt = engine::UIFactory::CreateRect(name, parent);
        rt->Stretch();
        return rt->gameObject();
    }

    // A template object (kept inactive outside the manager) stretched over its parent but inset,
    // scaled and turned, so a copy shows that it was laid out again.
    template <class T>
    engine::GameObject* MakeTemplate(const std::string& name) {
        auto* rt = engine::UIFactory::CreateRect(name, canvas->transform());
        rt->SetAnchors({0, 0}, {1, 1});
        rt->SetOffsetMin({30, 40});
        rt->SetOffsetMax({-20, -10});
        rt->gameObject()->template AddComponent<T>();
        rt->SetLocalScale({2, 2, 2});
        rt->SetLocalEulerAngles({0, 0, 30});
        rt->gameObject()->SetActive(false);
        return rt->gameObject();
    }

    static std::vector<std::string> ChildNames(const engine::Transform* t) {
        std::vector<std::string> out;
        for (const engine::Transform* c : t->children()) out.push_back(c->gameObject()->name());
        return out;
    }

    engine::Canvas* canvas = nullptr;
};

}  // namespace jjtest
