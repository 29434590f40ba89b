/*
 * Holds the references that Init fills for one text popup.
 */
#pragma once
// Popup: one row's full text.
#include <string>

#include "companion/EpPopup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Empty {

class UIShowSignDetail : public EpPopup {
public:

    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> deatial;
    engine::Ref<engine::Image> tap;

    // The body text comes first, the title second.
    void Init(const std::string& text, const std::string& titleText);
};

}  // namespace Empty
