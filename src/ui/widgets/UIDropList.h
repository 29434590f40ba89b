#pragma once
// A drop-down panel: a button folds the content area down to minSize and opens it back to the
// height it had when created, with a short tween and a click sound.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/ui/UIEvent.h"

namespace engine {
class Button;
class RectTransform;
}  // namespace engine

class UIDropList : public engine::Component {
public:
    JJ_COPYABLE(UIDropList)
    static constexpr float kDuration = 0.4f;

    engine::Ref<engine::RectTransform> contentLayout;
    engine::Ref<engine::RectTransform> contentArea;
    engine::Ref<engine::Button> m_Button;
    // Raised with the state before the change.
    engine::UIEvent<bool> onChangeDisplay;
    engine::Vector2 openSize{0, 0};
    bool isShow = false;
    bool isMoving = false;
    float minSize = 128;

    void Awake() override;
    void OnDestroy() override;
    void OnClick();

private:
    int listener_ = 0;
};

// Pulls a rectangle in from the edges on notched phones.
class UISafeArea : public engine::Component {
public:
    JJ_COPYABLE(UISafeArea)
    struct EdgeRect {
        float left = 0, right = 0, top = 0, bottom = 0;
        bool Vertical = true;
    };
    static constexpr float kNotchTop = -52;
    static constexpr float kNotchBottom = 34;

    EdgeRect edgeRect;
    bool matchAllMode = true;
    // Own rectangle (looked up when none is set).
    engine::Ref<engine::RectTransform> rect;

    void Awake() override { UpdateContent(); }
    void UpdateContent();
    static float GetScreenRatioVertical();
    // Tall screens (width / height at most 0.5) and the listed notched models.
    static bool IsNotched();
};
