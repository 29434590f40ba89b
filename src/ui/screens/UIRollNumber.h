#pragma once
// A number text that rolls smoothly towards a target value, shown in one of the utility
// library's number formats and optionally inside a template ("Coins: {{0}}").
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"
#include "services/StringTool.h"

class UIRollNumber : public engine::Component {
public:
    using VALUE_TYPE = VellUtils::StringTool::VALUE_TYPE;

    UIRollNumber();
    // A copy finds its own text (the original's label belongs to the original).
    UIRollNumber(const UIRollNumber& other);
    JJ_COPYABLE(UIRollNumber)

    // Where the number is written; the text on the same object when not set.
    engine::Ref<engine::Text> textLabel;
    float value = 0;
    // "+" in front of values of 0 and more.
    bool showPlusSymbol = false;
    // Share of the remaining distance covered per 1/60 s.
    float lerpValue = 0.1f;
    // Writes the text and starts rolling when the component is created.
    bool playAtStart = true;
    // Delay before a roll starts.
    float runWaitTimer = 0;
    // "{{0}}" is replaced by the formatted number.
    std::string formatTemplate = "{{0}}";
    VALUE_TYPE valueType = VALUE_TYPE::INTEGER;
    bool isScrolling = false;
    bool isDelayWait = false;
    // Raised when a roll reaches its target.
    engine::UIEvent<> scrollEndEvent;

    float targetValue() const { return targetValue_; }
    // Sets the target and rolls to it.
    void SetTargetValue(float target);
    void ScrollTo(float target) { SetTargetValue(target); }
    // Nothing while rolling; otherwise starts rolling, after runWaitTimer when that is above 0
    // (one wait at a time: later calls during the wait only change where the roll goes).
    void Scroll();
    void ActiveScroll();
    // Jumps to the target, cancels a waiting start and writes the text.
    void Stop();
    void ForceSetValue(float v);
    // Writes the current value into the text (never for CUSTOMER, and only when it changed).
    virtual void UpdateText();

    static std::string Format(float value, VALUE_TYPE type);
    static std::string ParseTimer(float timer, bool isFullTimer);

    void Awake() override;
    void Update() override;

private:
    void RegisterHandlers();
    float targetValue_ = 0;
};
