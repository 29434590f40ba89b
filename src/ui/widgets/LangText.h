#pragma once
// Keeps the text on its object in the player's language: the text of `key` (with `args` for its
// "{0}", "{1}", ...) is written when the object is shown and again at every language change.
// Screens set texts through Show so that each one is redrawn when the language switches.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

class LangText : public engine::Component {
public:
    JJ_COPYABLE(LangText)

    std::string key;
    std::vector<std::string> args;

    // Writes the text now and keeps it up to date.
    void Set(std::string newKey, std::vector<std::string> newArgs = {});
    void Apply();

    // The LangText of text's object (added when there is none), set to key.
    static LangText* Show(engine::Text* text, std::string key, std::vector<std::string> args = {});

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // A copy listens for itself.
    LangText(const LangText& other) : engine::Component(other), key(other.key), args(other.args) {}
    LangText() = default;

private:
    int subscription_ = 0;
};
