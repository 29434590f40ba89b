/*
 * Counts the time left down on each frame while not paused and writes it to a text. StartTimer
 * sets the length and clears the pause, Update subtracts the frame time, and reaching zero pauses
 * the timer and raises the event. A copy takes the settings and the time left, but neither the
 * label nor the event's listeners.
 */
#include "ui/widgets/UITextTimer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "services/StringTool.h"

using namespace engine;
using VellUtils::StringTool;

namespace {

std::string Whole(double v) { return StringTool::FormatNumber(v, "F0"); }
std::string TwoDigits(double v) { return v < 10 ? "0" + Whole(v) : Whole(v); }

}  // namespace

UITextTimer::UITextTimer(const UITextTimer& other)
    : Component(other),
      finishLabelString(other.finishLabelString),
      timeType(other.timeType),
      timerTag(other.timerTag),
      timer(other.timer),
      targetTimer(other.targetTimer),
      isPause(other.isPause),
      activeAtStart(other.activeAtStart) {}

void UITextTimer::Awake() {
    if (!textLabel) textLabel = gameObject()->GetComponent<Text>();
    // The empty tag leaves the stored timerTag in place.
    if (activeAtStart) StartTimer(targetTimer, finishLabelString, "");
}

void UITextTimer::StartTimer(float timeSecond, const std::string& finishText, const std::string& tag) {
    if (!tag.empty()) timerTag = tag;
    if (!finishText.empty()) finishLabelString = finishText;
    timer = targetTimer = timeSecond;
    isPause = false;
}

void UITextTimer::StopTimer(bool forceTrigger) {
    isPause = true;
    if (forceTrigger) finishEvents.Invoke();
}

float UITextTimer::getPercentage() const {
    // Written as a negation so that a NaN length also counts as finished.
    if (!(targetTimer > 0)) return 1.f;
    return std::clamp(1.f - timer / targetTimer, 0.f, 1.f);
}

void UITextTimer::Update() {
    if (isPause) return;
    timer -= Time::deltaTime();
    if (timer <= 0) {
        // Paused before the event, so a listener that calls StartTimer clears the pause again and
        // its new countdown runs on.
        isPause = true;
        finishEvents.Invoke();
        return;
    }
    if (Text* text = textLabel.Get()) text->SetText(TimerText());
}

std::string UITextTimer::TimerText() const {
    switch (timeType) {
        case TIMER_TYPE::INTER: return StringTool::Format(timer, StringTool::VALUE_TYPE::INTEGER);
        // Floored, so a share of 0.996 reads 99%.
        case TIMER_TYPE::PERCENTAGE: return Whole(std::floor(getPercentage() * 100.0)) + "%";
        default: return FormatClock(timer, timeType);
    }
}

std::string UITextTimer::FormatClock(float time, TIMER_TYPE type) {
    // Negative, infinite and NaN times all count as 0.
    const double t = std::isfinite(time) && time > 0 ? time : 0.0;
    // Hours wrap at 24: 90061 seconds, which is one day, one hour, one minute and one second,
    // gives 01:01:01 in the default format.
    const double hh = std::fmod(std::floor(t / 3600), 24);
    const double mm = std::fmod(std::floor(t / 60), 60);
    const double ss = std::fmod(std::floor(t), 60);
    switch (type) {
        case TIMER_TYPE::TIMER_MINUTE: return TwoDigits(hh) + ":" + TwoDigits(mm);
        // Hours are folded into the minutes: 3725 seconds gives 62:05.
        case TIMER_TYPE::TIMER_MINUTE_SECOND: return Whole(mm + 60 * hh) + ":" + TwoDigits(ss);
        case TIMER_TYPE::TIMER_MS: {
            const double ms = std::floor(std::fmod(t * 1000, 1000));
            return TwoDigits(hh) + ":" + TwoDigits(mm) + ":" + TwoDigits(ss) + ":" + (ms < 100 ? "0" : "") + Whole(ms);
        }
        case TIMER_TYPE::INTER: return StringTool::Format(t, StringTool::VALUE_TYPE::INTEGER);
        case TIMER_TYPE::PERCENTAGE:
        case TIMER_TYPE::TIMER_SECOND: break;
    }
    return TwoDigits(hh) + ":" + TwoDigits(mm) + ":" + TwoDigits(ss);
}

UITextTimer* UITextTimer::Find(GameObject* obj, const std::string& tag) {
    if (!obj) return nullptr;
    for (UITextTimer* t : obj->GetComponentsInChildren<UITextTimer>(false)) {
        // An empty tag matches a timer that has none set.
        if (t->isActiveAndEnabled() && t->timerTag == tag) return t;
    }
    return nullptr;
}
