#pragma once
// A countdown written into a text every frame in one of six formats, raising finishEvents when
// it runs out.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"

class UITextTimer : public engine::Component {
public:
    enum class TIMER_TYPE : std::int32_t {
        INTER = 0,
        PERCENTAGE = 1,
        TIMER_MINUTE = 2,
        TIMER_SECOND = 3,
        TIMER_MINUTE_SECOND = 4,
        TIMER_MS = 5,
    };
    JJ_ENUM_IN_CLASS(TIMER_TYPE, INTER, PERCENTAGE, TIMER_MINUTE, TIMER_SECOND, TIMER_MINUTE_SECOND, TIMER_MS)

    UITextTimer() = default;
    // A copy finds its own text.
    UITextTimer(const UITextTimer& other);
    JJ_COPYABLE(UITextTimer)

    // Where the time is written; the text on the same object when none is set.
    engine::Ref<engine::Text> textLabel;
    // Kept for the end of the countdown; not shown.
    std::string finishLabelString;
    TIMER_TYPE timeType = TIMER_TYPE::TIMER_SECOND;
    std::string timerTag;
    // Seconds left.
    float timer = 0;
    float targetTimer = 9.9f;
    bool isPause = true;
    engine::UIEvent<> finishEvents;
    // Starts a countdown of targetTimer when the component is created.
    bool activeAtStart = false;

    // Runs a countdown of timeSecond; tag and finishText replace the stored ones when not empty.
    void StartTimer(float timeSecond, const std::string& finishText = "", const std::string& tag = "");
    // Pauses; with forceTrigger also raises finishEvents.
    void StopTimer(bool forceTrigger = false);
    void OnFinishTimer() { finishEvents.Invoke(); }
    // Share of the countdown gone, 0..1 (1 when there is no length to count).
    float getPercentage() const;
    // The text for the time left, in the current format.
    std::string TimerText() const;
    // Clock text of t seconds in a clock format (INTER and PERCENTAGE need the timer: TimerText).
    static std::string FormatClock(float t, TIMER_TYPE type);
    // The first active timer on or under obj with this tag.
    static UITextTimer* Find(engine::GameObject* obj, const std::string& tag);

    void Awake() override;
    void Update() override;
};
