/*
 * Builds one tween sequence on the component's own object out of its list of steps. Act sorts the
 * list in place, writes each step's start value while building, queues a tween per step and puts
 * the callback behind them all. The callback is held in a member and read only when the sequence
 * reaches it, so a later Act also replaces what an unfinished sequence will call.
 */
#include "ui/screens/UIBhvAmn.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Image.h"

using namespace engine;

float UIBhvAmn::Act(std::function<void()> inCallback) {
    callback = std::move(inCallback);
    if (bhvItemArr.empty()) {
        if (callback) callback();
        return 0;
    }
    // Stable, because a joined step attaches to what was queued before it: priorities 2, 1, 1 play
    // as the two 1s in list order, then the 2.
    std::stable_sort(bhvItemArr.begin(), bhvItemArr.end(),
                     [](const UIBhvAmnItem& a, const UIBhvAmnItem& b) { return a.priority < b.priority; });

    Transform* t = transform();
    Sequence seq = Tweens::Sequence().SetId(gameObject());
    float maxTime = 0;
    for (const UIBhvAmnItem& item : bhvItemArr) {
        // Counted before the step is known to yield a tween, so an Alpha step without an image
        // still raises the result.
        maxTime = std::max(maxTime, item.runTime);
        Tweener tw;
        bool made = true;
        switch (item.actionType) {
            case E_ActionType::Move:
                if (item.isWorld) {
                    t->SetPosition(item.from);
                    tw = DOMove(t, item.to, item.runTime);
                } else {
                    t->SetLocalPosition(item.from);
                    tw = DOLocalMove(t, item.to, item.runTime);
                }
                break;
            case E_ActionType::Scale:
                t->SetLocalScale(item.from);
                tw = DOScale(t, item.to, item.runTime);
                break;
            case E_ActionType::Rotate:
                if (item.isWorld) {
                    t->SetEulerAngles(item.from);
                    // The turn is added to the start angles: from z 30 with to z 90 ends at 120.
                    tw = DORotate(t, item.to, item.runTime, RotateMode::WorldAxisAdd);
                } else {
                    t->SetLocalEulerAngles(item.from);
                    tw = DOLocalRotate(t, item.to, item.runTime, RotateMode::LocalAxisAdd);
                }
                break;
            case E_ActionType::Alpha: {
                auto* img = gameObject()->GetComponent<Image>();
                if (!img) {
                    Log::Error("UIBhvAmn: Alpha step on " + name() + " without an image");
                    made = false;
                    break;
                }
                Color c = img->color();
                c.a = item.from.z;
                img->SetColor(c);
                tw = DOFade(img, item.to.z, item.runTime);
                break;
            }
            default:
                made = false;
                break;
        }
        if (!made) continue;
        // A step with any other join value has its tween killed, so that it cannot run on its own
        // outside the sequence.
        if (item.joinType == E_UIBhvAmn::Join) seq.Join(tw);
        else if (item.joinType == E_UIBhvAmn::Append) seq.Append(tw);
        else tw.Kill();
    }
    seq.AppendCallback([this] {
        if (callback) callback();
    });
    return maxTime;
}
