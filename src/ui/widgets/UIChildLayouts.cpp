/*
 * Four helpers that work on an object's children or image. UIDisplayList switches children on by
 * name or position and lists the active ones. UILayoutFill copies a template until there are
 * enough children. UIGridPattern turns a text pattern into centred cell positions, then copies and
 * places cells to match. UIScrollImage moves a raw image's uv over time and puts the first uv back
 * when destroyed.
 */
#include "ui/widgets/UIChildLayouts.h"

#include <algorithm>
#include <cctype>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "services/ArrayTool.h"

using namespace engine;

namespace {
// Removes one suffix at the very end, so "Cell(Clone)" becomes "Cell" and other names pass
// unchanged.
std::string WithoutClone(std::string name) {
    static const std::string kSuffix = "(Clone)";
    if (name.size() >= kSuffix.size() && name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0)
        name.erase(name.size() - kSuffix.size());
    return name;
}
}  // namespace

// Children that share a listed name are all shown, names without a child are ignored, and an empty
// list hides everything.
void UIDisplayList::SetDisplay(const std::vector<std::string>& nameList) {
    Transform* t = transform();
    for (int k = 0; k < t->childCount(); ++k) {
        GameObject* go = t->GetChild(k)->gameObject();
        go->SetActive(std::find(nameList.begin(), nameList.end(), go->name()) != nameList.end());
    }
}

// Goes by child position: {0, 2} shows the first and third child and hides the others.
void UIDisplayList::SetDisplay(const std::vector<int>& list) {
    Transform* t = transform();
    for (int k = 0; k < t->childCount(); ++k)
        t->GetChild(k)->gameObject()->SetActive(std::find(list.begin(), list.end(), k) != list.end());
}

std::vector<GameObject*> UIDisplayList::GetDisplayObjects() const {
    std::vector<GameObject*> out;
    const Transform* t = transform();
    for (int k = 0; k < t->childCount(); ++k) {
        GameObject* go = t->GetChild(k)->gameObject();
        // Tests the child's own switch, so children still count as displayed while a parent is
        // inactive.
        if (go->activeSelf()) out.push_back(go);
    }
    return out;
}

GameObject* UIDisplayList::GetDisplayFirst() const {
    const auto shown = GetDisplayObjects();
    return shown.empty() ? nullptr : shown.front();
}

void UIDisplayList::ForEachDisplayChild(const std::function<void(GameObject*)>& updateAction) const {
    if (!updateAction) return;
    // The list is complete before the first call, so an action may switch children on or off
    // without changing which ones are visited.
    for (GameObject* go : GetDisplayObjects()) updateAction(go);
}

void UILayoutFill::Awake() {
    if (fillAwake) FillChild(maxCount);
}

void UILayoutFill::FillChild(int n) {
    Transform* t = transform();
    // An assigned template wins over the first child; with neither, nothing can be copied and the
    // call ends with an error.
    GameObject* tpl = templateObject ? templateObject.Get() : (t->childCount() > 0 ? t->GetChild(0)->gameObject() : nullptr);
    if (!tpl) {
        Log::Error("Need set a prefab Gameobject for" + gameObject()->name());
        return;
    }
    if (t->childCount() < n) {
        while (t->childCount() < n) {
            GameObject* copy = Instantiate(tpl, t, false);
            // The copies carry the template's plain name, so a lookup by name finds them too.
            copy->SetName(WithoutClone(copy->name()));
        }
        return;
    }
    // With 5 children and n = 2, children 0 and 1 are on and 2 to 4 off; an n of 0 or less hides
    // them all.
    for (int k = 0; k < t->childCount(); ++k) t->GetChild(k)->gameObject()->SetActive(k < n);
}

void UILayoutFill::ForEachChild(const std::function<void(int, GameObject*)>& callback) const {
    if (!callback) return;
    const Transform* t = transform();
    for (int k = 0; k < t->childCount(); ++k) {
        // The index passed on counts hidden children too: with child 0 off, the first call gets 1.
        // The switch is read during the walk, so a callback can still affect later children.
        GameObject* go = t->GetChild(k)->gameObject();
        if (go->activeSelf()) callback(k, go);
    }
}

// Reads rows separated by commas, where a digit above 0 is a filled cell and any other character
// an empty one. Positions are in cells around the grid's centre, with y pointing up: "11,01" gives
// (-0.5, 0.5), (0.5, 0.5) and (0.5, -0.5).
std::vector<Vector2> UIGridPattern::ComputePositions(const std::string& pattern, int angle) {
    VellUtils::Array2D<int> grid;
    std::vector<int> row;
    // The added comma closes the last row, which would otherwise be lost.
    for (char ch : pattern + ",") {
        if (ch == ',') {
            grid.push_back(row);
            row.clear();
        } else {
            row.push_back(std::isdigit(static_cast<unsigned char>(ch)) ? ch - '0' : 0);
        }
    }
    // Turned before centring, so the size below is that of the turned grid.
    if (angle != 0) grid = VellUtils::ArrayTool::Rotate2D(grid, angle);
    std::vector<Vector2> out;
    if (grid.empty()) return out;
    // The width comes from the first row, so rows of another length do not shift the centre. For
    // "111" the x values are -1, 0 and 1.
    const float c = static_cast<float>(grid[0].size());
    const float r = static_cast<float>(grid.size());
    for (std::size_t i = 0; i < grid.size(); ++i)
        for (std::size_t j = 0; j < grid[i].size(); ++j)
            if (grid[i][j] > 0)
                out.emplace_back(static_cast<float>(j) - (c / 2 - 0.5f), -static_cast<float>(i) + (r / 2 - 0.5f));
    return out;
}

void UIGridPattern::LoadFromData(const std::string& newPattern, int newAngle) {
    pattern = newPattern;
    angle = newAngle;
    patternPos = ComputePositions(pattern, angle);
    Transform* t = transform();
    if (t->childCount() == 0 && !patternPos.empty()) {
        Log::Warning("UIGridPattern " + gameObject()->name() + " has no cell to copy");
    } else {
        GameObject* first = t->childCount() > 0 ? t->GetChild(0)->gameObject() : nullptr;
        // Only adds cells; UpdateDisplay hides those a smaller pattern leaves over.
        while (first && t->childCount() < static_cast<int>(patternPos.size())) {
            GameObject* copy = Instantiate(first, t, false);
            copy->transform()->SetLocalScale(Vector3(1));
        }
    }
    UpdateDisplay();
}

void UIGridPattern::UpdateDisplay() {
    Transform* t = transform();
    const Vector3 e = t->eulerAngles();
    // The pattern's angle is already part of patternPos, so a z rotation left on the object would
    // turn the cells a second time.
    t->SetEulerAngles({e.x, e.y, 0});
    const int n = static_cast<int>(patternPos.size());
    for (int k = 0; k < t->childCount(); ++k) {
        Transform* child = t->GetChild(k);
        if (k < n) {
            child->gameObject()->SetActive(true);
            const Vector3 p = child->localPosition();
            // Scales cell units to gridSize and keeps the child's own depth.
            child->SetLocalPosition({patternPos[k].x * gridSize, patternPos[k].y * gridSize, p.z});
        } else {
            child->gameObject()->SetActive(false);
        }
    }
}

void UIScrollImage::Awake() {
    image = gameObject()->GetComponent<RawImage>();
    if (!image) {
        Log::Warning("UIScrollImage " + gameObject()->name() + " has no raw image to scroll");
        return;
    }
    // Saved before Update first writes to the image, for OnDestroy to restore.
    defaultUv_ = image->uvRect();
}

void UIScrollImage::Update() {
    if (!image) return;
    // Velocity is in uv units per second: 0.5 over a 0.02 s frame lowers the offset by 0.01.
    offset -= velocity * Time::deltaTime();
    Rect uv = image->uvRect();
    // The offset replaces the image's own uv position instead of adding to it; width and height
    // stay.
    uv.x = offset.x;
    uv.y = offset.y;
    image->SetUVRect(uv);
}

void UIScrollImage::OnDestroy() {
    if (image) image->SetUVRect(defaultUv_);
}
