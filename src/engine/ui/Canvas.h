#pragma once
// A canvas draws the UI graphics under it. A root canvas covers the screen: in ScreenSpaceCamera
// mode it stands planeDistance in front of its camera, scaled so one canvas unit is one
// reference pixel (its CanvasScaler's scale), so UI objects live in the same world as the game
// and world <-> canvas placement goes through the cameras; ScreenSpaceOverlay (or a camera mode
// without an active camera) puts it in screen pixels. Canvases draw in the render system's
// overlay pass, by sortingOrder, after the world.
//
// A canvas under another one draws with its parent (inline, in hierarchy order) unless it has
// overrideSorting, in which case it draws itself with its own sortingOrder. Graphics draw in
// hierarchy order: later siblings over earlier ones.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/render/Renderable.h"

namespace engine {

class Camera;
class Graphic;
class RectTransform;

class Canvas : public Component, public IRenderable {
public:
    JJ_COPYABLE(Canvas)
    enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

    Canvas() = default;
    Canvas(const Canvas& other);
    ~Canvas() override;

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;
    float planeDistance = 100.f;
    int sortingOrder = 0;
    bool overrideSorting = false;
    // Canvas units per world unit of sprites drawn by images at their native size.
    float referencePixelsPerUnit = 100.f;

    RectTransform* rectTransform() const;
    // The nearest enabled canvas above this one, or nullptr.
    Canvas* parentCanvas() const;
    bool isRootCanvas() const { return parentCanvas() == nullptr; }
    Canvas* rootCanvas() const;
    // True for root canvases and nested ones with overrideSorting.
    bool drawsItself() const;
    // Sorting order this canvas draws and is hit at: its own when it draws itself, else the
    // order of the canvas that draws it.
    int effectiveSortingOrder() const;
    // Screen pixels per canvas unit (the root's scaler).
    float scaleFactor() const;
    // The camera of the root canvas in camera mode (active), else nullptr: screen pixels then.
    Camera* eventCamera() const;

    // Sizes and places a root canvas for the current screen; cheap when nothing changed.
    void UpdateRootPlacement();
    // World (canvas) space to target pixels (top-left origin), for a target of this height.
    Matrix4 WorldToPixels(int targetHeight) const;

    // What this canvas draws, in draw order, with the inherited group state and clip.
    struct Entry {
        Graphic* graphic;
        float alpha;
        bool blocksRaycasts;
        bool interactable;
        int clip;  // index into the clip list, -1 for none
    };
    struct Clip {
        const RectTransform* rect;
        int parent;
    };
    void CollectGraphics(std::vector<Entry>& entries, std::vector<Clip>& clips) const;

    // IRenderable
    RenderQueue renderQueue() const override { return RenderQueue::Overlay; }
    int renderSortingOrder() const override { return effectiveSortingOrder(); }
    void Render(RenderContext& context) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Registration order, which breaks ties of sorting order for drawing and hits alike.
    std::uint64_t registrationIndex() const { return registration_; }

private:
    bool registered_ = false;
    std::uint64_t registration_ = 0;
    float scaleFactor_ = 1.f;
};

}  // namespace engine
