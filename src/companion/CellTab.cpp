/*
 * Writes the tab's name into both looks, then switches between them, animating and tinting the
 * selected one.
 */
#include "companion/CellTab.h"

#include "companion/EpGameManager.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TweenShortcuts.h"

namespace Empty {

void CellTab::Init(const std::string& name) {
    if (text0) text0->SetText(name);
    if (text1) text1->SetText(name);
}

void CellTab::SetState(int state) {
    if (switchChild) switchChild->SetIndex(state);
    // Going back to plain stops here: a running punch is left to end by itself.
    if (state == 0) return;
    if (text1) {
        engine::Transform* t = text1->transform();
        // A new punch starts from rest, not from a half-finished one.
        engine::DOKill(t, false);
        t->SetLocalScale(engine::Vector3(1));
        // The id is the transform, the key DOKill is given.
        engine::DOPunchScale(t, engine::Vector3(0.1f), 0.5f, 10, 1).SetId(t);
    }
    if (bar1) bar1->SetColor(EpGameManager::ChangeColor());
}

}  // namespace Empty
