/*
 * Plays the entrance and exit of a panel's direct children. PopStart returns each child to its
 * recorded pose, hides it and starts a delayed tween that ends at the pose; PopEnd tweens the
 * children away, the last one first when the offset is positive. Both take poses from Cache, which
 * records a child on first sight, so children must be in their resting places the first time
 * either runs. Both also call DOKill on a child before giving it new tweens, so that an entrance
 * and an exit do not pull at it together.
 */
#include "ui/screens/UIGroupAnimate.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

constexpr float kBottomToTopDistance = 400.f;

// Looks at the child itself, not at its descendants, and prefers an Image to a Text. Null tells
// the callers that there is nothing to fade.
Graphic* FadeGraphicOf(const Transform* child) {
    if (auto* img = child->gameObject()->GetComponent<Image>()) return img;
    if (auto* text = child->gameObject()->GetComponent<Text>()) return text;
    return nullptr;
}

// A child without a RectTransform counts as having no size, so the two MoveCenter types give it no
// distance to travel.
Vector2 SizeOf(const Transform* child) {
    if (const auto* rt = dynamic_cast<const RectTransform*>(child)) return rt->size();
    return {0, 0};
}

// The group is added on first need and stays on the child, so later calls find the same one.
CanvasGroup* GroupOf(Transform* child) {
    GameObject* go = child->gameObject();
    if (auto* g = go->GetComponent<CanvasGroup>()) return g;
    return go->AddComponent<CanvasGroup>();
}

// Shows the child when its tween begins (after its delay).
Tweener ActivateOnStart(Tweener tw, Transform* child) {
    // Held as a Ref because the child may be destroyed while its delay is still running.
    Ref<GameObject> go = child->gameObject();
    return tw.OnStart([go] {
        if (go) go->SetActive(true);
    });
}

}  // namespace

void UIGroupAnimate::Start() {
    if (isAutoStartAnimate) PopStart();
}

void UIGroupAnimate::OnDestroy() { cacheDic.clear(); }

// The reference stays valid while other children are recorded, because a std::map does not move
// its entries on insertion. Clearing the map ends it.
const UIGroupAnimate::CacheState& UIGroupAnimate::Cache(Transform* child) {
    const std::string key = std::to_string(child->gameObject()->GetInstanceID());
    auto it = cacheDic.find(key);
    if (it != cacheDic.end()) return it->second;
    CacheState s;
    s.localPosition = child->localPosition();
    s.localAngles = child->localEulerAngles();
    s.localScale = child->localScale();
    if (const Graphic* g = FadeGraphicOf(child)) s.alpha = g->alpha();
    else if (const auto* cg = child->gameObject()->GetComponent<CanvasGroup>()) s.alpha = cg->alpha();
    return cacheDic.emplace(key, s).first->second;
}

// Strictly less, so a child exactly level with the panel counts as right of it; IsBelowPanel
// likewise counts such a child as above.
bool UIGroupAnimate::IsLeftOfPanel(const Transform* child) const { return child->position().x < transform()->position().x; }

bool UIGroupAnimate::IsBelowPanel(const Transform* child) const { return child->position().y < transform()->position().y; }

void UIGroupAnimate::PopStart() {
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
    // A copy: activating a child may let other code reorder the list.
    const std::vector<Transform*> children = transform()->children();
    // This loop finishes before any tween is made. The side tests below compare world positions,
    // so children left displaced by an exit must be back in their poses first.
    for (Transform* child : children) {
        DOKill(child->gameObject());
        const CacheState& s = Cache(child);
        // Every entrance starts from the recorded pose, whatever an earlier exit left.
        child->SetLocalPosition(s.localPosition);
        child->SetLocalEulerAngles(s.localAngles);
        child->SetLocalScale(s.localScale);
        child->gameObject()->SetActive(false);
    }

    const float p = easeValuePopIn;
    const float duration = speedPopIn;
    int k = 0;
    for (Transform* child : children) {
        const CacheState& s = Cache(child);
        // With delayTime 0.2 and offsetDelayTime 0.1, the first three animated children start at
        // 0.2, 0.3 and 0.4 seconds.
        const float delay = delayTime + static_cast<float>(k) * offsetDelayTime;
        Tweener tw;
        switch (animateType) {
            case AnimateType::Fade: {
                Graphic* g = FadeGraphicOf(child);
                if (!g) {
                    // Nothing to fade: shown as it is, taking no turn.
                    child->gameObject()->SetActive(true);
                    continue;
                }
                Color c = g->color();
                // A power of 0.3 starts the graphic at alpha 0.7, and a power of 1 starts it
                // invisible.
                c.a = 1.f - p;
                g->SetColor(c);
                tw = DOFade(g, 1.f, duration);
                break;
            }
            case AnimateType::MoveCenterHorizontal: {
                const float dx = p * SizeOf(child).x;
                // With p 1 and a width of 200, a child left of the centre starts 200 units further
                // left and slides in; one on the right mirrors this.
                const Vector3 from = s.localPosition + Vector3(IsLeftOfPanel(child) ? -dx : dx, 0, 0);
                tw = DOLocalMove(child, s.localPosition, duration).From(from);
                break;
            }
            case AnimateType::MoveCenterVertical: {
                const float dy = p * SizeOf(child).y;
                const Vector3 from = s.localPosition + Vector3(0, IsBelowPanel(child) ? dy : -dy, 0);
                tw = DOLocalMove(child, s.localPosition, duration).From(from);
                break;
            }
            case AnimateType::Scale: {
                // Clamped so the start scale stays between 0 and 1: p 0.25 starts at 0.75, and p 2
                // starts at 0, not at -1.
                const float start = 1.f - std::clamp(p, 0.f, 1.f);
                tw = DOScale(child, s.localScale, duration).From(Vector3(start, start, start));
                break;
            }
            case AnimateType::MoveBottomToTop: {
                CanvasGroup* group = GroupOf(child);
                group->SetAlpha(0.f);
                const Vector3 from = s.localPosition - Vector3(0, kBottomToTopDistance * p, 0);
                tw = DOLocalMove(child, s.localPosition, duration).From(from);
                // This second tween does not pass through the shared call after the switch, so it
                // needs its own delay and ease to keep step with the move.
                DOFade(group, 1.f, duration).SetDelay(delay).SetEase(easePopIn);
                break;
            }
            default:
                Log::Warning("UIGroupAnimate on " + name() + ": unknown animate type " +
                             std::to_string(static_cast<int>(animateType)));
                // The first loop hid this child, and without a tween nothing else would show it
                // again.
                child->gameObject()->SetActive(true);
                continue;
        }
        ActivateOnStart(tw.SetDelay(delay).SetEase(easePopIn), child);
        // Reached only by children that got a tween, so skipped ones leave no gap in the stagger.
        ++k;
    }
}

// The children are not deactivated when their exit ends; they stay where the tween left them until
// PopStart restores them.
void UIGroupAnimate::PopEnd() {
    const std::vector<Transform*> children = transform()->children();
    std::vector<Transform*> animated;
    for (Transform* child : children) {
        // Filtering first gives n its final value before any delay is worked out, and it
        // guarantees that the Fade case below has a graphic to work on.
        if (animateType == AnimateType::Fade && !FadeGraphicOf(child)) continue;
        animated.push_back(child);
    }
    const float p = easeValuePopOut;
    const float duration = speedPopOut;
    const int n = static_cast<int>(animated.size());
    for (int k = 0; k < n; ++k) {
        Transform* child = animated[static_cast<std::size_t>(k)];
        DOKill(child->gameObject());
        const CacheState& s = Cache(child);
        // Runs from n down to 1: three children with no delayTime and an offset of 0.1 wait 0.3,
        // 0.2 and 0.1 seconds. Even the first to leave waits one offset.
        const float delay = delayTime + static_cast<float>(n - k) * offsetDelayTime;
        Tweener tw;
        switch (animateType) {
            case AnimateType::Fade:
                tw = DOFade(FadeGraphicOf(child), 0.f, duration);
                break;
            case AnimateType::MoveCenterHorizontal: {
                const float dx = p * SizeOf(child).x;
                // Measured from the recorded pose, not from the present position, so an exit that
                // interrupts an entrance does not change how far from the pose the child ends.
                tw = DOLocalMove(child, s.localPosition + Vector3(IsLeftOfPanel(child) ? -dx : dx, 0, 0), duration);
                break;
            }
            case AnimateType::MoveCenterVertical: {
                const float dy = p * SizeOf(child).y;
                tw = DOLocalMove(child, s.localPosition + Vector3(0, IsBelowPanel(child) ? -dy : dy, 0), duration);
                break;
            }
            case AnimateType::Scale: {
                const float end = 1.f - std::clamp(p, 0.f, 1.f);
                tw = DOScale(child, Vector3(end, end, end), duration);
                break;
            }
            case AnimateType::MoveBottomToTop:
                tw = DOLocalMove(child, s.localPosition - Vector3(0, kBottomToTopDistance * p, 0), duration);
                DOFade(GroupOf(child), 0.f, duration).SetDelay(delay).SetEase(easePopOut);
                break;
            default:
                Log::Warning("UIGroupAnimate on " + name() + ": unknown animate type " +
                             std::to_string(static_cast<int>(animateType)));
                // The type is the same for all children, so one warning is enough and the whole
                // exit stops here.
                return;
        }
        tw.SetDelay(delay).SetEase(easePopOut);
    }
}
