/*
 * Writes a translated text into the Text beside it and repeats that when the language changes.
 * Show finds or adds the component and Set stores key and arguments, while OnEnable and OnDisable
 * hold the subscription to Lang.
 */
#include "ui/widgets/LangText.h"

#include "data/Lang.h"
#include "engine/core/GameObject.h"

using namespace engine;

void LangText::Set(std::string newKey, std::vector<std::string> newArgs) {
    key = std::move(newKey);
    args = std::move(newArgs);
    Apply();
}

void LangText::Apply() {
    // A component just added by Show has no key yet; the text already there stays until Set gives
    // it one.
    if (key.empty()) return;
    if (Text* t = gameObject()->GetComponent<Text>()) t->SetText(Lang::I().Tr(key, args));
}

LangText* LangText::Show(Text* text, std::string key, std::vector<std::string> args) {
    if (!text) return nullptr;
    auto* lt = text->gameObject()->GetComponent<LangText>();
    if (!lt) lt = text->gameObject()->AddComponent<LangText>();
    lt->Set(std::move(key), std::move(args));
    return lt;
}

void LangText::Awake() { Apply(); }

void LangText::OnEnable() {
    // A language change made while the object was disabled was not heard, so the text is written
    // again first.
    Apply();
    if (!subscription_) subscription_ = Lang::I().Subscribe([this] { Apply(); });
}

void LangText::OnDisable() {
    if (subscription_ && Lang::HasInstance()) Lang::I().Unsubscribe(subscription_);
    subscription_ = 0;
}
