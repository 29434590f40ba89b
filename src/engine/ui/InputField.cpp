/*
 * Edits one line of text at its end and shows it through a Text component. Typed input, key
 * presses and SetText all reach Assign, which filters the value, stores it, refreshes the label
 * and placeholder, and then reports the change. Focus opens and closes an editing session:
 * activation starts SDL text input and remembers the text for Escape, deactivation stops it and
 * reports the final text. Update runs the caret only while the field has focus.
 */
#include "engine/ui/InputField.h"

#include <SDL.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Only the settings and the text are copied; the field's own members not listed here start from
// their defaults. The two references are rebased against the source's object.
InputField::InputField(const InputField& o)
    : Selectable(o), contentType(o.contentType), characterLimit(o.characterLimit), text_(o.text_) {
    textComponent.Rebase(o.textComponent, o.gameObject());
    placeholder.Rebase(o.placeholder, o.gameObject());
}

std::string InputField::Filter(const std::string& value) const {
    std::u32string in = DecodeUtf8(value), out;
    for (char32_t c : in) {
        if (c == U'\n' || c == U'\r' || c < 0x20) continue;
        if (contentType == ContentType::IntegerNumber) {
            const bool digit = c >= U'0' && c <= U'9';
            // A minus counts only as the first kept character: "-12a-3" becomes "-123".
            const bool minus = c == U'-' && out.empty();
            if (!digit && !minus) continue;
        }
        // Counts code points already kept, not bytes, so rejected characters use up nothing: an
        // integer field with limit 3 turns "12a34" into "123".
        if (characterLimit > 0 && static_cast<int>(out.size()) >= characterLimit) break;
        out.push_back(c);
    }
    return EncodeUtf8(out);
}

void InputField::Assign(const std::string& value, bool notify) {
    const std::string v = Filter(value);
    // Compared after filtering, so typing a rejected letter raises no event. The label is still
    // refreshed in case it shows something else.
    if (v == text_) {
        Show();
        return;
    }
    text_ = v;
    Show();
    // Comes last, so a listener finds the new text already stored and shown.
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::SetText(const std::string& value) { Assign(value, true); }
void InputField::SetTextWithoutNotify(const std::string& value) { Assign(value, false); }

void InputField::Show() {
    if (Text* t = textComponent.Get(gameObject())) {
        t->supportRichText = false;  // typed "<b>" is text
        t->SetText(text_);
    }
    if (Graphic* p = placeholder.Get(gameObject())) p->SetEnabled(text_.empty());
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    Show();
}

void InputField::OnDisable() {
    // Disabling a focused field ends the session properly: text input stops and onEndEdit fires.
    if (focused_) DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::ActivateInputField() {
    if (focused_ || !IsInteractable()) return;
    // Set before the selection below, so an OnSelect that this causes returns at the first check
    // instead of starting again.
    focused_ = true;
    original_ = text_;
    blink_ = 0;
    SDL_StartTextInput();
    if (EventSystem::Get().currentSelectedGameObject() != gameObject()) EventSystem::Get().SetSelectedGameObject(gameObject());
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared first for the same reason: clearing the selection may lead back here through
    // OnDeselect.
    focused_ = false;
    SDL_StopTextInput();
    if (GameObject* c = caret_.Get()) c->SetActive(false);
    if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() == gameObject()) {
        es->SetSelectedGameObject(nullptr);
    }
    // Fires last, with the session fully closed, so a handler can activate the field again.
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }
void InputField::OnSelect() { ActivateInputField(); }
void InputField::OnDeselect() { DeactivateInputField(); }

void InputField::OnTextInput(const std::string& utf8) {
    if (!focused_) return;
    Assign(text_ + utf8, true);
    blink_ = 0;
}

void InputField::OnKey(UIKey key) {
    if (!focused_) return;
    switch (key) {
        case UIKey::Backspace: {
            std::u32string s = DecodeUtf8(text_);
            // Removes a whole code point, so a Chinese character of three UTF-8 bytes goes in one
            // press.
            if (!s.empty()) s.pop_back();
            Assign(EncodeUtf8(s), true);
            break;
        }
        case UIKey::Enter: DeactivateInputField(); break;
        case UIKey::Escape:
            // Restores the text from before the session; listeners get a change event if it
            // differs, then onEndEdit with the old text.
            Assign(original_, true);
            DeactivateInputField();
            break;
        default: break;
    }
    blink_ = 0;
}

void InputField::Update() {
    if (!focused_) return;
    Text* t = textComponent.Get(gameObject());
    if (!t) return;
    // The caret: a thin bar after the text, blinking twice a second.
    GameObject* c = caret_.Get();
    // The remembered caret comes first, then a child named "Caret", and only then a new one, so a
    // field does not collect several.
    if (!c) {
        // A copied field brings its caret along.
        if (Transform* found = t->transform()->Find("Caret")) c = found->gameObject();
    }
    if (!c) {
        c = GameObject::Create("Caret", t->transform());
        c->UseTransform<RectTransform>();
        // The caret must not catch clicks meant for the field.
        c->AddComponent<Image>()->raycastTarget = false;
    }
    caret_ = c;
    // Unscaled time keeps it blinking while the game's time is stopped.
    blink_ += Time::unscaledDeltaTime();
    const TextLayout& l = t->layout();
    auto* rt = dynamic_cast<RectTransform*>(c->transform());
    const float h = l.caretHeight > 0 ? l.caretHeight : static_cast<float>(t->fontSize);
    const TextLayout::Line* line = l.lines.empty() ? nullptr : &l.lines.back();
    // Without any laid-out line, the caret stands at the left edge, halfway up the text's
    // rectangle.
    const float x = line ? l.caret.x : t->rectTransform()->rect().x;
    const float y = line ? l.caret.y : t->rectTransform()->rect().center().y;
    // The bar grows with the font but stays at least 2 wide: size 20 gives 2, size 50 gives 4.
    rt->SetSizeDelta({std::max(2.f, t->fontSize * 0.08f), h});
    rt->SetLocalPosition({x + 2.f, y + h * 0.3f, 0});
    if (Image* img = c->GetComponent<Image>()) img->SetColor(t->color());
    // Shown for the first half second and hidden for the next. Typing sets blink_ to 0, so the
    // caret is visible right after a key.
    c->SetActive(static_cast<int>(blink_ * 2.f) % 2 == 0);
}

}  // namespace engine
