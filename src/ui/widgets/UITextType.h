#pragma once
// A typewriter for UI texts: reveals rich text one character at a time. "[speed=0.2]" markers
// change the seconds per character from there on; <b>, <i>, <size=N> and <color=#RRGGBBAA> tags
// are written whole, and the text shown while typing always has its open tag closed.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"

class UITextType : public engine::Component {
public:
    UITextType() = default;
    // A copy finds its own label and starts idle, with no callbacks.
    UITextType(const UITextType& other);
    JJ_COPYABLE(UITextType)

    // Types the label's own text when the component is created, after `delay`.
    bool activeAtStart = true;
    float delay = 0.1f;
    // Seconds per character.
    float defaultSpeed = 0.05f;
    // After each character shown.
    engine::UIEvent<> OnTyping;
    // When a typing reaches its end (not when skipped).
    engine::UIEvent<> OnTypeComplete;
    // The text typed into; the one on the same object when none is set.
    engine::Ref<engine::Text> label;
    // What is typed so far (tags included, the open tag not yet closed).
    std::string currentText;
    // The whole text without speed markers.
    std::string finalText;
    std::function<void()> onCompleteCallback;

    static const char* const uguiSymbols[2];
    static const char* const uguiCloseSymbols[4];

    // Types `text`; a speed of 0 or less uses defaultSpeed, and the speed used becomes it.
    void SetText(const std::string& text, float speed);
    // Shows the whole text at once and calls onCompleteCallback.
    void SkipTypeText();
    bool IsSkipable() const { return typing_; }
    void SetOnComplete(std::function<void()> callback) { onCompleteCallback = std::move(callback); }
    // The text with every "[speed=...]" marker removed (an unclosed one removes the rest).
    static std::string ReplaceSpeed(const std::string& text);

    void Awake() override;

private:
    engine::Text* Label();
    void StopTyping();
    engine::Routine StartLater(std::string text);
    engine::Routine Type(std::string text);

    bool typing_ = false;
    engine::RoutineId typingId_ = 0;
    engine::RoutineId startId_ = 0;
};

// Typing on any label through its typewriter (one is added when the label has none).
class UITextTypeUtility {
public:
    static void TypeText(engine::Text* label, const std::string& text, float speed = -1,
                         std::function<void()> onComplete = {});
    static bool IsSkipable(engine::Text* label);
    static void SkipTypeText(engine::Text* label);

private:
    static UITextType* Typer(engine::Text* label);
};
