#pragma once
// The level passed popup: counts the score up, shows one to three stars by the level's score
// stages with sounds, particles, ripples and a firework, and "btnNext" moves to the next level.
#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"
#include "ui/framework/UIManager.h"

class UIPassLvPopUp : public engine::Component, public IUIBtnClickHandler {
public:
    JJ_COPYABLE(UIPassLvPopUp)

    // Child 2k: star k (with a UIBhvAmn); child 2k + 1: its particle player.
    engine::Ref<engine::GameObject> trsStarShowRoot;
    engine::Ref<engine::GameObject> trsRippleRoot;
    engine::Ref<engine::GameObject> trsFireworkRoot;
    engine::Ref<engine::Text> txtScore;
    engine::Ref<engine::GameObject> goThreeStarShow;
    engine::Ref<engine::GameObject> goTwoStarShow;
    engine::Ref<engine::GameObject> goOneStarShow;
    std::int32_t scoreShowNum = 1;
    // The level's best score beside the counted one, the mark of a new best, and the message
    // that every level is done, shown when the cycle's last level was passed.
    engine::Ref<engine::Text> txtBest;
    engine::Ref<engine::GameObject> goNewBest;
    engine::Ref<engine::GameObject> goAllDone;

    // Stars for a score: 3 from scoreStage[2], 1 below scoreStage[1], else 2.
    static std::int32_t StarsForScore(std::int32_t score);

    void Open();
    void Init();
    void OnBtnClick(engine::GameObject* trsTarget) override;
    void Close();

    void Awake() override;

private:
    engine::Routine ScoreCountUp(std::int32_t score);
    engine::Routine StarShow();
    std::function<void()> closeAction_;
    bool closing_ = false;
    engine::RoutineId countUp_ = 0;
    engine::RoutineId starShow_ = 0;
};
