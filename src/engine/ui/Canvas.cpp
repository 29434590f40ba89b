/*
 * Places root canvases on the screen or in front of their camera, and draws the graphics below a
 * canvas in hierarchy order. Render refreshes the root's placement first, then gathers a flat list
 * of graphics with their inherited group state and clip, turns the clips into pixel rectangles and
 * draws the list. Canvases that do not draw themselves return early from Render, because the walk
 * of the canvas above picks up their graphics. The scale factor is stored on the root and read
 * through it by nested canvases.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// The registration fields are left at their defaults, so a copy starts unregistered and its own
// OnEnable registers it.
Canvas::Canvas(const Canvas& o)
    : Component(o), IRenderable(o), renderMode(o.renderMode), worldCamera(o.worldCamera),
      planeDistance(o.planeDistance), sortingOrder(o.sortingOrder), overrideSorting(o.overrideSorting),
      referencePixelsPerUnit(o.referencePixelsPerUnit) {}

Canvas::~Canvas() {
    // OnDisable clears registered_, so a canvas disabled before it is destroyed is not
    // unregistered twice.
    if (!registered_) return;
    if (RenderSystem* rs = RenderSystem::Find()) rs->Unregister(this);
    if (EventSystem* es = EventSystem::current()) es->RemoveCanvas(this);
}

void Canvas::Awake() { gameObject()->UseTransform<RectTransform>(); }

void Canvas::OnEnable() {
    RenderSystem::Get().Register(this);
    registration_ = EventSystem::Get().AddCanvas(this);
    registered_ = true;
    if (isRootCanvas()) UpdateRootPlacement();
}

void Canvas::OnDisable() {
    if (RenderSystem* rs = RenderSystem::Find()) rs->Unregister(this);
    if (EventSystem* es = EventSystem::current()) es->RemoveCanvas(this);
    registered_ = false;
}

RectTransform* Canvas::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

Canvas* Canvas::parentCanvas() const {
    for (Transform* t = transform()->parent(); t; t = t->parent()) {
        // Disabled canvases are passed over, so the search goes on to the next one up.
        for (Canvas* c : t->gameObject()->GetComponents<Canvas>()) {
            if (c->enabled()) return c;
        }
    }
    return nullptr;
}

Canvas* Canvas::rootCanvas() const {
    const Canvas* c = this;
    while (Canvas* p = c->parentCanvas()) c = p;
    return const_cast<Canvas*>(c);
}

bool Canvas::drawsItself() const { return overrideSorting || isRootCanvas(); }

int Canvas::effectiveSortingOrder() const {
    // The loop ends at the root at the latest, and parentCanvas() is not null inside it, because a
    // canvas that does not draw itself has a parent canvas.
    const Canvas* c = this;
    while (!c->drawsItself()) c = c->parentCanvas();
    return c->sortingOrder;
}

float Canvas::scaleFactor() const { return rootCanvas()->scaleFactor_; }

Camera* Canvas::eventCamera() const {
    const Canvas* root = rootCanvas();
    if (root->renderMode != RenderMode::ScreenSpaceCamera) return nullptr;
    Camera* cam = root->worldCamera.Get();
    return cam && cam->isActiveAndEnabled() ? cam : nullptr;
}

void Canvas::UpdateRootPlacement() {
    if (!isRootCanvas()) return;
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Camera* cam = eventCamera();
    Vector2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    Vector2 origin{0, 0};
    if (cam) {
        const Rect pr = cam->pixelRect();
        screen = {pr.width, pr.height};
        origin = {pr.x, pr.y};
    }
    // At least one pixel each way, so a zero-sized screen does not lead to a division by zero
    // below.
    screen = glm::max(screen, Vector2(1, 1));
    float sf = 1.f;
    if (const CanvasScaler* scaler = gameObject()->GetComponent<CanvasScaler>(); scaler && scaler->enabled()) {
        sf = scaler->ComputeScaleFactor(screen);
    }
    // Written as a negated test so that NaN is caught too; the size below divides by sf.
    if (!(sf > 0.f) || !std::isfinite(sf)) sf = 1.f;
    scaleFactor_ = sf;

    // The size shrinks by the factor the scale grows by: 1000 pixels at sf 2 give 500 units, each
    // 2 pixels wide.
    const Vector2 size = screen / sf;
    if (rt->pivot() != Vector2(0.5f, 0.5f)) rt->SetPivot({0.5f, 0.5f});
    if (rt->anchorMin() != rt->anchorMax()) rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    if (rt->sizeDelta() != size) rt->SetSizeDelta(size);

    Vector3 pos, scale;
    Quaternion rot{1, 0, 0, 0};
    if (cam) {
        // The view is twice orthographicSize high. With size 5 and 1000 pixels a pixel is 0.01
        // world units; at sf 2 the scale is 0.02, and 500 canvas units span the full 10.
        const float worldPerPixel = 2.f * cam->orthographicSize / screen.y;
        pos = cam->ViewportToWorldPoint({0.5f, 0.5f, planeDistance});
        rot = cam->transform()->rotation();
        scale = Vector3(sf * worldPerPixel);
    } else {
        pos = {origin.x + screen.x * 0.5f, origin.y + screen.y * 0.5f, 0.f};
        scale = Vector3(sf);
    }
    // Each value is written only when it differs, so an unchanged frame leaves the transform
    // alone.
    if (rt->position() != pos) rt->SetPosition(pos);
    if (rt->rotation() != rot) rt->SetRotation(rot);
    if (rt->lossyScale() != scale) {
        // A root canvas has no parent scale to divide out.
        rt->SetLocalScale(rt->parent() ? scale / rt->parent()->lossyScale() : scale);
    }
}

Matrix4 Canvas::WorldToPixels(int targetHeight) const {
    if (Camera* cam = eventCamera()) return cam->WorldToTargetPixels(Screen::width(), targetHeight);
    // Screen pixels (bottom-left origin) to target pixels (top-left origin).
    Matrix4 m(1.f);
    // Gives y' = targetHeight - y: for a height of 1080, y 1080 maps to row 0 and y 0 to 1080.
    m[1][1] = -1.f;
    m[3][1] = static_cast<float>(targetHeight);
    return m;
}

namespace {

// Group settings met on one object on the way down.
void ApplyGroupsDown(const GameObject* obj, CanvasGroup::State& s) {
    const auto groups = obj->GetComponents<CanvasGroup>();
    if (groups.empty()) return;
    for (const CanvasGroup* g : groups) {
        if (g->enabled() && g->ignoreParentGroups) {
            // Must come before Apply, which multiplies this object's groups into the state;
            // resetting afterwards would lose them.
            s = {};
            break;
        }
    }
    CanvasGroup::Apply(obj, s);
}

// state and clip are passed by value, so what one child changes does not reach its siblings.
void Collect(const GameObject* obj, const GameObject* start, CanvasGroup::State state, int clip,
             std::vector<Canvas::Entry>& out, std::vector<Canvas::Clip>& clips) {
    if (!obj->activeInHierarchy()) return;
    // One pass over the components (skipping the transform) finds what matters here.
    const auto& comps = obj->components();
    bool groups = false, mask = false;
    std::size_t firstGraphic = out.size();
    for (std::size_t i = 1; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        if (c->IsDestroying()) continue;
        if (auto* g = dynamic_cast<Graphic*>(c)) {
            // Placeholder values: a group or mask may come later in the component list, so they
            // are filled in after the loop.
            if (g->enabled()) out.push_back({g, 0.f, false, false, -1});
        } else if (auto* cv = dynamic_cast<Canvas*>(c)) {
            // A nested canvas that sorts itself draws its own subtree; a disabled one hides it.
            if (obj != start && (!cv->enabled() || cv->overrideSorting)) {
                // Also takes back graphics of this object that were listed before its canvas
                // component was met.
                out.resize(firstGraphic);
                return;
            }
        } else if (dynamic_cast<CanvasGroup*>(c)) {
            groups = true;
        } else if (dynamic_cast<RectMask2D*>(c)) {
            mask = mask || c->enabled();
        }
    }
    // The start object's groups are already in the state from StateAt; applying them again would
    // turn an alpha of 0.5 into 0.25.
    if (groups && obj != start) ApplyGroupsDown(obj, state);
    if (mask) {
        if (const auto* rt = dynamic_cast<const RectTransform*>(obj->transform())) {
            // The parent is pushed before its children, so a clip's parent index is always lower
            // than its own. Render relies on this order.
            clips.push_back({rt, clip});
            clip = static_cast<int>(clips.size()) - 1;
        }
    }
    // The mask's own object gets the new clip as well, so its graphics are cut too.
    for (std::size_t i = firstGraphic; i < out.size(); ++i) {
        out[i].alpha = state.alpha;
        out[i].blocksRaycasts = state.blocksRaycasts;
        out[i].interactable = state.interactable;
        out[i].clip = clip;
    }
    for (Transform* child : obj->transform()->children()) Collect(child->gameObject(), start, state, clip, out, clips);
}

}  // namespace

void Canvas::CollectGraphics(std::vector<Entry>& entries, std::vector<Clip>& clips) const {
    entries.clear();
    clips.clear();
    // Groups above a nested canvas still apply to it.
    CanvasGroup::State state = CanvasGroup::StateAt(gameObject());
    Collect(gameObject(), gameObject(), state, -1, entries, clips);
}

void Canvas::Render(RenderContext& ctx) {
    if (!drawsItself() || !isActiveAndEnabled()) return;
    rootCanvas()->UpdateRootPlacement();
    // The lists keep their capacity between calls; CollectGraphics clears the first two and the
    // resize below fits the third.
    thread_local std::vector<Entry> entries;
    thread_local std::vector<Clip> clips;
    thread_local std::vector<SDL_Rect> clipPixels;
    CollectGraphics(entries, clips);
    if (entries.empty()) return;
    const Matrix4 toPixels = WorldToPixels(ctx.height());

    // Each clip in pixels, already cut by the clips it sits in.
    clipPixels.resize(clips.size());
    for (std::size_t i = 0; i < clips.size(); ++i) {
        Vector3 corners[4];
        clips[i].rect->GetWorldCorners(corners);
        // Inverted limits that the first corner replaces; the result is the upright box around a
        // possibly rotated rectangle.
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        for (const Vector3& c : corners) {
            const Vector4 p = toPixels * Vector4(c, 1.f);
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
        SDL_Rect r{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)), 0, 0};
        // Rounded outwards to whole pixels: 10.4 to 20.2 becomes x 10 and width 11.
        r.w = std::max(0, static_cast<int>(std::ceil(x1)) - r.x);
        r.h = std::max(0, static_cast<int>(std::ceil(y1)) - r.y);
        if (clips[i].parent >= 0) {
            SDL_Rect out;
            const SDL_Rect& p = clipPixels[static_cast<std::size_t>(clips[i].parent)];
            // No overlap gives a zero-sized clip, and clips nested in it come out empty as well.
            if (!SDL_IntersectRect(&p, &r, &out)) out = {r.x, r.y, 0, 0};
            r = out;
        }
        clipPixels[i] = r;
    }

    int current = -1;
    for (const Entry& e : entries) {
        if (e.clip != current) {
            // At most one clip is pushed at a time, which is enough because each rectangle already
            // includes its parents' cuts.
            if (current >= 0) ctx.PopClip();
            if (e.clip >= 0) ctx.PushClip(clipPixels[static_cast<std::size_t>(e.clip)]);
            current = e.clip;
        }
        // An empty clip is still pushed, so pushes and pops stay paired; only the drawing is
        // skipped.
        if (current >= 0 && (clipPixels[static_cast<std::size_t>(current)].w <= 0 ||
                             clipPixels[static_cast<std::size_t>(current)].h <= 0)) {
            continue;
        }
        e.graphic->Draw(ctx, toPixels, e.alpha, this);
    }
    if (current >= 0) ctx.PopClip();
}

}  // namespace engine
