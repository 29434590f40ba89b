#pragma once
// Widgets that show a panel's children by rule: by name or position (UIDisplayList), the first
// n of a filled list (UILayoutFill), or cells placed from a text pattern (UIGridPattern).
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

class UIDisplayList : public engine::Component {
public:
    JJ_COPYABLE(UIDisplayList)
    std::vector<int> indexList;

    // Each child is active exactly when its name (or position) is listed.
    void SetDisplay(const std::string& name) { SetDisplay(std::vector<std::string>{name}); }
    void SetDisplay(const std::vector<std::string>& nameList);
    void SetDisplay(int index) { SetDisplay(std::vector<int>{index}); }
    void SetDisplay(const std::vector<int>& list);
    std::vector<engine::GameObject*> GetDisplayObjects() const;
    engine::GameObject* GetDisplayFirst() const;
    void ForEachDisplayChild(const std::function<void(engine::GameObject*)>& updateAction) const;
    void UpdateDisplayChild(const std::function<void(engine::GameObject*)>&) const {}
};

class UILayoutFill : public engine::Component {
public:
    JJ_COPYABLE(UILayoutFill)
    int maxCount = 8;
    // Copied to fill; the first child when none is set.
    engine::Ref<engine::GameObject> templateObject;
    bool fillAwake = true;

    void Awake() override;
    // Copies the template until there are n children, or shows the first n.
    void FillChild(int n);
    // (running number over every child, active child) for each active child.
    void ForEachChild(const std::function<void(int, engine::GameObject*)>& callback) const;
};

class UIGridPattern : public engine::Component {
public:
    JJ_COPYABLE(UIGridPattern)
    std::string pattern = "111,000,111";
    int angle = 0;
    float gridSize = 70;
    std::vector<engine::Vector2> patternPos;

    void LoadFromData(const std::string& pattern, int angle);
    void UpdateDisplay();
    // Cell positions of a pattern in grid units, centred, in reading order.
    static std::vector<engine::Vector2> ComputePositions(const std::string& pattern, int angle);
};

namespace engine {
class RawImage;
}

// Scrolls the texture of the image on this object: the offset runs against velocity every
// second. UI images carry no material of their own here, so the offset moves the raw image's
// uv rectangle; the rectangle it had comes back when the widget goes.
class UIScrollImage : public engine::Component {
public:
    JJ_COPYABLE(UIScrollImage)
    engine::Vector2 velocity{0, 0};
    engine::Vector2 offset{0, 0};
    engine::Ref<engine::RawImage> image;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Rect defaultUv_{0, 0, 1, 1};
};
