#pragma once
// A vertical marquee: the children take turns sliding up into view, `displayTime` apart; the one
// shown before slides on up and out while the next waits below.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class UIHorseRaceLamp : public engine::Component {
public:
    UIHorseRaceLamp() = default;
    UIHorseRaceLamp(const UIHorseRaceLamp& other)
        : Component(other),
          index(other.index),
          height(other.height),
          transitionTime(other.transitionTime),
          displayTime(other.displayTime) {}
    JJ_COPYABLE(UIHorseRaceLamp)

    // The turn count; the child shown is index mod the number of children.
    std::int32_t index = 0;
    float height = 60;
    float transitionTime = 1;
    float displayTime = 1;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Begin();
    engine::Routine Loop();
    bool started_ = false;
    engine::RoutineId loop_ = 0;
};
