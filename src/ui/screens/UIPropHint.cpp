/*
 * Pointer down starts a timer routine and pointer up stops it; one that runs out sets held_, which
 * ConsumeHold hands to the click once.
 */
#include "ui/screens/UIPropHint.h"

#include "data/Lang.h"
#include "engine/core/ProcessState.h"
#include "game/props/TipManager.h"

using namespace engine;

std::set<std::string>& UIPropHint::Shown() {
    static std::set<std::string> shown;
    engine::OnProcessReset([] { shown.clear(); });
    return shown;
}

void UIPropHint::ShowHint() {
    if (!hintKey.empty()) TipManager::I().ShowMsg(Lang::I().Tr(hintKey));
}

void UIPropHint::OnPress() {
    // The insert reports true only for a new key, so buttons sharing a hintKey share one first
    // showing.
    if (Shown().insert(hintKey).second) ShowHint();
}

bool UIPropHint::ConsumeHold() {
    const bool was = held_;
    held_ = false;
    return was;
}

Routine UIPropHint::HoldRoutine() {
    co_await Wait(kHoldSeconds);
    hold_ = 0;
    held_ = true;
    Shown().insert(hintKey);
    ShowHint();
}

void UIPropHint::OnPointerDown(PointerEventData&) {
    // Clears a hold whose click never came, which would otherwise swallow the next one.
    held_ = false;
    if (hold_) StopRoutine(hold_);
    hold_ = StartRoutine(HoldRoutine());
}

void UIPropHint::OnPointerUp(PointerEventData&) {
    if (hold_) StopRoutine(hold_);
    hold_ = 0;
}

void UIPropHint::OnDisable() {
    hold_ = 0;
    held_ = false;
}
