#pragma once
// A one-line text field: a tap focuses it, typed text and editing keys change it, Enter or a
// tap elsewhere ends the edit (onEndEdit), Escape puts back the text it had. IntegerNumber
// takes whole numbers only: digits, and a minus sign in front.
#include <string>

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class InputField : public Selectable,
                   public IPointerClickHandler,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public ITextInputHandler {
public:
    JJ_COPYABLE(InputField)
    enum class ContentType { Standard, IntegerNumber };

    InputField() = default;
    InputField(const InputField& o);

    LocalRef<Text> textComponent;
    // Shown while the text is empty.
    LocalRef<Graphic> placeholder;
    ContentType contentType = ContentType::Standard;
    // 0: no limit (characters).
    int characterLimit = 0;
    UIEvent<const std::string&> onValueChanged;
    UIEvent<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    void SetText(const std::string& value);
    void SetTextWithoutNotify(const std::string& value);
    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnPointerClick(PointerEventData& data) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnTextInput(const std::string& utf8) override;
    void OnKey(UIKey key) override;

private:
    // The text as this field's content type accepts it.
    std::string Filter(const std::string& value) const;
    void Assign(const std::string& value, bool notify);
    void Show();
    std::string text_;
    std::string original_;
    bool focused_ = false;
    float blink_ = 0.f;
    Ref<GameObject> caret_;
};

}  // namespace engine
