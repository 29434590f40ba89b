#include "ui/screens/UIRollNumber.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

using namespace engine;
using VellUtils::StringTool;

namespace {

constexpr const char* kSlot = "{{0}}";
constexpr float kArrived = 0.001f;

// The short form of big numbers with one decimal: 10.0K from 9999, then M, B, T, and from 1e15
// the exponent form without sign or leading zeros (1.5E15, 1.0E20).
std::string ShortNumber(float value) {
    const double v = value;
    if (v >= FLT_MAX) return "MAX";
    if (v >= 1e15) {
        std::string s = StringTool::FormatNumber(v, "E1");  // 1.5E+015
        const std::size_t digits = s.find('E') + 1;
        if (digits < s.size() && s[digits] == '+') s.erase(digits, 1);
        while (digits + 1 < s.size() && s[digits] == '0') s.erase(digits, 1);
        return s;
    }
    if (v >= 1e12) return StringTool::FormatNumber(v / 1e12, "F1") + "T";
    if (v >= 1e9) return StringTool::FormatNumber(v / 1e9, "F1") + "B";
    if (v >= 1e6) return StringTool::FormatNumber(v / 1e6, "F1") + "M";
    if (v >= 9999) return StringTool::FormatNumber(v / 1000, "F1") + "K";
    return StringTool::Format(v, StringTool::VALUE_TYPE::INTEGER);
}

void ReplaceAll(std::string& s, const std::string& what, const std::string& with) {
    for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size())) {
        s.replace(at, what.size(), with);
    }
}

}  // namespace

UIRollNumber::UIRollNumber() { RegisterHandlers(); }

UIRollNumber::UIRollNumber(const UIRollNumber& other)
    : Component(other),
      value(other.value),
      showPlusSymbol(other.showPlusSymbol),
      lerpValue(other.lerpValue),
      playAtStart(other.playAtStart),
      runWaitTimer(other.runWaitTimer),
      formatTemplate(other.formatTemplate),
      valueType(other.valueType),
      isScrolling(other.isScrolling),
      isDelayWait(false),  // the original's scheduled start does not carry over
      targetValue_(other.targetValue_) {
    RegisterHandlers();
}

// In the constructor rather than Awake: a roll may be asked for before the object was ever
// switched on, and its delayed start must still find its handler.
void UIRollNumber::RegisterHandlers() {
    RegisterHandler("ActiveScroll", [this] { ActiveScroll(); });
}

void UIRollNumber::Awake() {
    if (!textLabel) textLabel = gameObject()->GetComponent<Text>();
    if (playAtStart) {
        UpdateText();
        Scroll();
    }
}

void UIRollNumber::SetTargetValue(float target) {
    targetValue_ = target;
    Scroll();
}

void UIRollNumber::Scroll() {
    if (isScrolling) return;
    if (runWaitTimer > 0) {
        if (!isDelayWait) {
            isDelayWait = true;
            Invoke("ActiveScroll", runWaitTimer);
        }
        return;
    }
    isScrolling = true;
}

void UIRollNumber::ActiveScroll() {
    isScrolling = true;
    isDelayWait = false;
}

void UIRollNumber::Stop() {
    value = targetValue_;
    CancelInvoke("ActiveScroll");
    isScrolling = false;
    isDelayWait = false;
    UpdateText();
}

void UIRollNumber::ForceSetValue(float v) {
    Stop();
    value = targetValue_ = v;
    Scroll();
    UpdateText();
}

void UIRollNumber::Update() {
    if (!isScrolling) return;
    const float k = std::min(1.f, Time::deltaTime() * 60.f * lerpValue);
    const float before = value;
    value = value + (targetValue_ - value) * k;
    UpdateText();
    // Near big targets a float step can fall below the value's precision, so a roll that no
    // longer moves counts as arrived; otherwise it would never end.
    const bool stalled = k > 0 && value == before;
    if (std::fabs(value - targetValue_) <= kArrived || stalled) {
        value = targetValue_;
        // Stopped before the event, so a listener can start the next roll.
        isScrolling = false;
        scrollEndEvent.Invoke();
    }
}

void UIRollNumber::UpdateText() {
    std::string s = Format(value, valueType);
    if (formatTemplate.find(kSlot) != std::string::npos) {
        std::string templ = formatTemplate;
        ReplaceAll(templ, kSlot, s);
        s = std::move(templ);
    }
    if (value >= 0 && showPlusSymbol) s = "+" + s;
    Text* text = textLabel.Get();
    if (text && valueType != VALUE_TYPE::CUSTOMER && s != text->text()) text->SetText(std::move(s));
}

std::string UIRollNumber::Format(float value, VALUE_TYPE type) {
    if (type == VALUE_TYPE::KMBT_FIXED2) return ShortNumber(value);
    return StringTool::Format(value, type);
}

std::string UIRollNumber::ParseTimer(float timer, bool isFullTimer) { return StringTool::ParseTimer(timer, isFullTimer); }
