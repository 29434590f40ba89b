#pragma once
// Popup: the scrolling list of every row of one catalogue entry.
#include <string>

#include "companion/EpPopup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LoopScrollRect.h"
#include "engine/ui/Text.h"

namespace Empty {

class UIShowDetails : public EpPopup {
public:

    engine::Ref<engine::Text> title;
    engine::Ref<engine::Image> tap;
    engine::Ref<engine::LoopScrollRect> scrollRect;

    void Init(int code, const std::string& titleText);
};

}  // namespace Empty
