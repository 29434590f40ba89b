/*
 * Types a string into a label one character at a time, with inline tags that change the pace or
 * pass through as rich text. SetText stores a version without speed tags in finalText, stops what
 * is running and starts Type, which builds up currentText. StartLater leads into SetText after a
 * delay, and SkipTypeText jumps straight to finalText. startId_ and typingId_ hold the routines in
 * flight, and StopTyping cancels whichever is non-zero. The utility class offers the same for a
 * bare label.
 */
#include "ui/widgets/UITextType.h"

#include <charconv>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

using namespace engine;

const char* const UITextType::uguiSymbols[2] = {"b", "i"};
const char* const UITextType::uguiCloseSymbols[4] = {"b", "i", "size", "color"};

namespace {

constexpr std::string_view kSpeed = "[speed=";
constexpr float kFallbackSpeed = 0.05f;

// compare clips its range at the end of the string, so a tag cut short there does not match; i
// must not exceed the length.
bool StartsAt(const std::string& s, std::size_t i, std::string_view what) { return s.compare(i, what.size(), what) == 0; }

// A whole text read as a number, or nothing.
bool ParseFloat(std::string_view s, float& out) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    // from_chars accepts no leading plus sign.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    // Leftover characters fail the parse, so 12px is not a number.
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Length of a "<size=N>" tag at i, or 0.
std::size_t SizeTagAt(const std::string& s, std::size_t i) {
    if (!StartsAt(s, i, "<size=")) return 0;
    const std::size_t close = s.find('>', i + 6);
    if (close == std::string::npos) return 0;
    float n = 0;
    if (!ParseFloat(std::string_view(s).substr(i + 6, close - i - 6), n)) return 0;
    // For a size of 20 at position 0 the closing bracket is at 8, which makes the length 9.
    return close - i + 1;
}

}  // namespace

UITextType::UITextType(const UITextType& other)
    : Component(other),
      activeAtStart(other.activeAtStart),
      delay(other.delay),
      defaultSpeed(other.defaultSpeed),
      currentText(other.currentText),
      finalText(other.finalText) {}  // callbacks capture their owner's context: not copied

Text* UITextType::Label() {
    if (!label && gameObject()) label = gameObject()->GetComponent<Text>();
    return label.Get();
}

void UITextType::Awake() {
    Text* text = Label();
    if (!activeAtStart) return;
    if (!text) {
        Log::Warning("UITextType: no text to type on " + name());
        return;
    }
    std::string content = text->text();
    // Emptied now, so the full text is not on show during the delay.
    text->SetText("");
    startId_ = StartRoutine(StartLater(std::move(content)));
}

Routine UITextType::StartLater(std::string text) {
    co_await Wait(delay);
    // Cleared before SetText, whose StopTyping would otherwise stop the routine that is executing
    // this code.
    startId_ = 0;
    SetText(text, -1);
}

void UITextType::StopTyping() {
    if (startId_) StopRoutine(startId_);
    if (typingId_) StopRoutine(typingId_);
    startId_ = typingId_ = 0;
    typing_ = false;
}

void UITextType::SetText(const std::string& text, float speed) {
    // Zero or less, such as the -1 from StartLater, reuses the current speed; a positive one
    // becomes the default for later calls too.
    if (speed <= 0) speed = defaultSpeed;
    defaultSpeed = speed;
    finalText = ReplaceSpeed(text);
    StopTyping();
    Text* shown = Label();
    if (!shown) {
        Log::Warning("UITextType: no text to type on " + name());
        return;
    }
    shown->SetText("");
    if (!gameObject()->activeInHierarchy()) {
        // A routine cannot run on an inactive object: the text is shown whole instead.
        Log::Warning("UITextType: " + name() + " is inactive, text shown without typing");
        shown->SetText(finalText);
        return;
    }
    // Set before StartRoutine, because setting it afterwards would overwrite the false left by a
    // Type that has already finished.
    typing_ = true;
    // Type gets the raw text, as finalText has already lost the speed tags it needs.
    const RoutineId id = StartRoutine(Type(text));
    // An empty text is typed to its end inside StartRoutine.
    if (typing_) typingId_ = id;
}

// Each pass consumes one tag or one character, and only the character branch updates the label and
// waits, so tags take no time of their own. The text is taken by value because the routine can
// outlive the caller's string.
Routine UITextType::Type(std::string t) {
    currentText.clear();
    std::string openTag;
    float s = defaultSpeed;
    const std::size_t n = t.size();
    std::size_t i = 0;
    while (i < n) {
        if (StartsAt(t, i, kSpeed)) {
            const std::size_t close = t.find(']', i + kSpeed.size());
            const std::size_t end = close == std::string::npos ? n : close;
            float v = 0;
            // [speed=0.2] makes the wait 0.2 for the characters after it; an unreadable number
            // falls back to 0.05.
            s = ParseFloat(std::string_view(t).substr(i + kSpeed.size(), end - i - kSpeed.size()), v) ? v : kFallbackSpeed;
            // Without a closing bracket the rest of the text counts as part of the tag and is not
            // typed.
            i = close == std::string::npos ? n : close + 1;
            continue;
        }
        // A bracketed block of eight characters, such as [ff8800], is copied whole without a wait;
        // the six inside are not checked. Speed tags must be tested before this.
        if (t[i] == '[' && i + 7 < n && t[i + 7] == ']') {
            currentText.append(t, i, 8);
            i += 8;
            continue;
        }
        bool tag = false;
        for (const char* sym : uguiSymbols) {
            const std::string open = std::string("<") + sym + ">";
            if (StartsAt(t, i, open)) {
                currentText += open;
                openTag = sym;
                i += open.size();
                tag = true;
                break;
            }
        }
        if (tag) continue;
        // Matches only a colour with eight characters after the hash, which puts the closing
        // bracket at offset 16.
        if (StartsAt(t, i, "<color=#") && i + 16 < n && t[i + 16] == '>') {
            // The ">" is typed next as an ordinary character.
            currentText.append(t, i, 16);
            openTag = "color";
            i += 16;
            continue;
        }
        if (const std::size_t len = SizeTagAt(t, i)) {
            currentText.append(t, i, len);
            openTag = "size";
            i += len;
            continue;
        }
        for (const char* sym : uguiCloseSymbols) {
            const std::string close = std::string("</") + sym + ">";
            if (StartsAt(t, i, close)) {
                currentText += close;
                openTag.clear();
                i += close.size();
                tag = true;
                break;
            }
        }
        if (tag) continue;

        // One whole UTF-8 character, so a wait never splits a multi-byte one.
        std::size_t len = 1;
        while (i + len < n && (static_cast<unsigned char>(t[i + len]) & 0xC0) == 0x80) ++len;
        currentText.append(t, i, len);
        i += len;
        // With bold open and Hi typed, the label gets a closing b tag after Hi, while currentText
        // stays open for the next character.
        if (Text* shown = label.Get()) shown->SetText(openTag.empty() ? currentText : currentText + "</" + openTag + ">");
        OnTyping.Invoke();
        co_await Wait(s);
    }
    // Reset before the callbacks, so one that starts a new text neither stops this routine nor has
    // its own typing state wiped afterwards.
    typing_ = false;
    typingId_ = 0;
    OnTypeComplete.Invoke();
    if (onCompleteCallback) onCompleteCallback();
}

void UITextType::SkipTypeText() {
    // Stopped first, so the routine cannot write a partial text over the full one. OnTypeComplete
    // is not raised on this path.
    StopTyping();
    if (Text* shown = Label()) shown->SetText(finalText);
    if (onCompleteCallback) onCompleteCallback();
}

// Copies the stretches between speed tags, so a[speed=0.2]b becomes ab. An unclosed tag drops the
// rest, which agrees with what Type shows.
std::string UITextType::ReplaceSpeed(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t at = text.find(kSpeed, i);
        if (at == std::string::npos) {
            out.append(text, i, std::string::npos);
            break;
        }
        out.append(text, i, at - i);
        const std::size_t close = text.find(']', at + kSpeed.size());
        if (close == std::string::npos) break;
        i = close + 1;
    }
    return out;
}

// The queries below come through here as well, so merely asking about a label can add the
// component to its object. A label already set on the component is kept.
UITextType* UITextTypeUtility::Typer(Text* label) {
    if (!label) {
        Log::Warning("UITextTypeUtility: no label");
        return nullptr;
    }
    UITextType* typer = label->gameObject()->GetComponent<UITextType>();
    if (!typer) typer = label->gameObject()->AddComponent<UITextType>();
    if (!typer->label) typer->label = label;
    return typer;
}

void UITextTypeUtility::TypeText(Text* label, const std::string& text, float speed, std::function<void()> onComplete) {
    UITextType* typer = Typer(label);
    if (!typer) return;
    // Stored first: an empty text completes at once.
    typer->SetOnComplete(std::move(onComplete));
    typer->SetText(text, speed);
}

bool UITextTypeUtility::IsSkipable(Text* label) {
    UITextType* typer = Typer(label);
    // A null label counts as not skipable.
    return typer && typer->IsSkipable();
}

void UITextTypeUtility::SkipTypeText(Text* label) {
    if (UITextType* typer = Typer(label)) typer->SkipTypeText();
}
