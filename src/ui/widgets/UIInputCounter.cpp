/*
 * Button clicks and finished edits all lead through Clamp to SetCounter, which stores the value,
 * refreshes the field and then tells listeners. Awake wires the parts and remembers them for
 * OnDestroy.
 */
#include "ui/widgets/UIInputCounter.h"

#include <cctype>
#include <charconv>
#include <string_view>

#include "engine/core/GameObject.h"

using namespace engine;

// Listener ids and wired parts are not copied; the copy gets its own in Awake.
UIInputCounter::UIInputCounter(const UIInputCounter& other)
    : Component(other), min(other.min), max(other.max), counter_(other.counter_) {
    numberField.Rebase(other.numberField, other.gameObject());
    buttonLeft.Rebase(other.buttonLeft, other.gameObject());
    buttonRight.Rebase(other.buttonRight, other.gameObject());
}

void UIInputCounter::Awake() {
    if (Button* left = buttonLeft.Get(gameObject())) {
        leftId_ = left->onClick.AddListener([this] { SubCount(); });
        // Removal must go to the very button the id came from, whatever buttonLeft resolves to
        // later.
        wiredLeft_ = left;
    }
    if (Button* right = buttonRight.Get(gameObject())) {
        rightId_ = right->onClick.AddListener([this] { AddCount(); });
        wiredRight_ = right;
    }
    if (InputField* field = Field()) {
        editId_ = field->onEndEdit.AddListener([this](const std::string& text) { OnEditCounter(text); });
        wiredField_ = field;
    }
    Show();
}

// The parts may outlive the counter (they can sit anywhere); their listeners call into it.
void UIInputCounter::OnDestroy() {
    if (Button* b = wiredLeft_.Get()) b->onClick.RemoveListener(leftId_);
    if (Button* b = wiredRight_.Get()) b->onClick.RemoveListener(rightId_);
    if (InputField* f = wiredField_.Get()) f->onEndEdit.RemoveListener(editId_);
}

// Takes 64 bits so that one step past the largest or smallest 32-bit counter is limited instead of
// overflowing.
std::int32_t UIInputCounter::Clamp(std::int64_t value) const {
    // min wins when the bounds are crossed.
    if (value > max) value = max;
    if (value < min) value = min;
    return static_cast<std::int32_t>(value);
}

// Does not limit the value itself; the callers in this class pass it through Clamp first. Setting
// the present value raises no event.
void UIInputCounter::SetCounter(std::int32_t value) {
    if (value == counter_) return;
    counter_ = value;
    Show();
    onCounterChange.Invoke(counter_);
}

void UIInputCounter::AddCount() { SetCounter(Clamp(static_cast<std::int64_t>(counter_) + 1)); }
void UIInputCounter::SubCount() { SetCounter(Clamp(static_cast<std::int64_t>(counter_) - 1)); }

void UIInputCounter::OnEditCounter(const std::string& text) {
    std::string_view s = text;
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    // std::from_chars accepts a minus but no plus, so "+12" is read as "12".
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    std::int32_t parsed = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), parsed);
    // The whole text must be used up: "12a" stops at the letter and counts as 0, as does a number
    // too large for 32 bits. Clamp follows, so with min 5 the result is 5.
    if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size()) parsed = 0;
    SetCounter(Clamp(parsed));
    // Also when the number did not change: the field must not keep what could not be used.
    Show();
}

void UIInputCounter::Show() {
    if (InputField* field = Field()) {
        const std::string s = std::to_string(counter_);
        // Writing without notification keeps the counter's own update from coming back as an edit.
        if (field->text() != s) field->SetTextWithoutNotify(s);
    }
}
