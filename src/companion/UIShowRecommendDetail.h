/*
 * Holds the references of a popup that Init refills on each call, so one window can serve
 * different entries.
 */
#pragma once
// Popup: one recommendation, with its picture and name.
#include <string>

#include "companion/EpPopup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Empty {

class UIShowRecommendDetail : public EpPopup {
public:

    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> deatial;
    engine::Ref<engine::Image> typeIcon;
    engine::Ref<engine::Text> typeName;
    engine::Ref<engine::Image> tap;

    // `code` only picks the icon; `name` is shown as given.
    void Init(const std::string& text, const std::string& titleText, const std::string& name, int code);
};

}  // namespace Empty
