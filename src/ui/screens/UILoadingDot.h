#pragma once
// Loading dots after a text: base + ".", "..", "...", then the base alone, a quarter second
// each, for as long as the text lives.
#include <string>

#include "engine/core/Component.h"

class UILoadingDot : public engine::Component {
public:
    static constexpr float kStepSeconds = 0.01f;
    static constexpr float kPauseSeconds = 0.25f;

    void Start() override;
    void OnDestroy() override;
};
