#pragma once
// The level list: the cycle's levels with their best stars; a level up to one past the highest
// passed starts when pressed, a locked one says which level opens it. Child k of trsLevelRoot is
// the button "btnLevel<k+1>" of level position k, with a "txtNum" text, a "lock" picture and
// "stars" holding three star pictures (each with a UIFrameIndex: 0 unlit, 1 lit).
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "ui/framework/UIManager.h"

class UILevelList : public engine::Component, public IUIBtnClickHandler {
public:
    JJ_COPYABLE(UILevelList)

    static constexpr const char* kLevelButtonPrefix = "btnLevel";

    engine::Ref<engine::GameObject> trsLevelRoot;

    void Open();
    void Close();
    // Shows every level's number, lock and best stars as the progress record has them.
    void Refresh();
    // Starts level position lv if it is reachable: the game scene is made again with that
    // level index, so the level begins through the HUD's InitGame as after "btnNext". Returns
    // whether it started.
    bool StartLevel(std::int32_t lv);
    void OnBtnClick(engine::GameObject* trsTarget) override;

    void Awake() override;

private:
    bool starting_ = false;
};
