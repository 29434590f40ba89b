#pragma once
// Popup: a grid of the recommendation cells of one tab; a cell tapped opens its text.
#include <string>
#include <vector>

#include "companion/EpPopup.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Empty {

class UIRecommend : public EpPopup {
public:

    engine::Ref<engine::Text> title;
    engine::Ref<engine::Image> tap;
    engine::Ref<engine::Transform> conent;
    engine::Ref<engine::GameObject> cellHomePre;
    std::vector<std::string> ImageNames;
    std::vector<int> typeId;
    std::vector<std::string> descriptionList;
    std::string titleName;
    int index_ = 0;

    void Init(int index, const std::string& titleText);
    void OnSelectType(int code);

    void Awake() override;
    void Start() override;
};

}  // namespace Empty
