/*
 * Keeps a cup's counter in step with its task. Init binds it to a fruit kind and writes the first
 * count; after that CupDirty events, heard only while the component is enabled, rewrite the text.
 * Init leaves the counter hidden until ActiveFruitItem(true).
 */
#include "game/level/UICupItem.h"

#include "engine/core/GameObject.h"
#include "engine/ui/TextDissolve.h"
#include "services/GlobalEvent.h"
#include "services/GlobalEvents.h"

using VellEvents::GlobalEvent;
using VellEvents::GlobalEvents;

void UICupItem::OnEnable() { GlobalEvent::Addlistener(GlobalEvents::CupDirty, this, &UICupItem::CupDirty); }

void UICupItem::OnDisable() { GlobalEvent::Removelistener(GlobalEvents::CupDirty, this, &UICupItem::CupDirty); }

void UICupItem::CupDirty(const S_TaskInfo& taskInfo) {
    // Events for all kinds arrive here, and typeId, -1 until Init, picks out this cup's own.
    if (taskInfo.typeId != typeId) return;
    // Appended rather than "X" + ...: g++ 12 warns falsely about that form at -O3.
    std::string text = "X";
    text += std::to_string(taskInfo.leftNum);
    if (engine::Text* t = txtNum.Get()) t->SetText(std::move(text));
}

void UICupItem::Init(const S_TaskInfo& taskInfo) {
    typeId = taskInfo.typeId;
    if (UIAtlasFrame* frame = uIAtlasFrame.Get()) frame->SetIndex(typeId);
    // Needs the typeId set above to pass the kind check.
    CupDirty(taskInfo);
    ActiveFruitItem(false);
    if (UIAtlasFrame* frame = uIAtlasFrame.Get()) {
        // The position is kept in world space, the scale in local space.
        fruitOriginPos = frame->transform()->position();
        fruitOriginScale = frame->transform()->localScale();
    }
}

void UICupItem::ActiveFruitItem(bool isActive) {
    if (UIAtlasFrame* frame = uIAtlasFrame.Get()) frame->gameObject()->SetActive(isActive);
    engine::Text* text = txtNum.Get();
    if (!text) return;
    text->gameObject()->SetActive(isActive);
    if (isActive) {
        // Played only after the text's object is active; a text without the component simply
        // appears.
        if (auto* dissolve = text->gameObject()->GetComponent<engine::TextDissolve>()) dissolve->Play();
    }
}
