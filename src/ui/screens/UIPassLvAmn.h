#pragma once
// The short celebration that opens when a level's last task completes, before the bomb shower:
// its animation "passLvAmn" shows the banner and stars and, at its keyed moments, calls the
// particle bursts below and finally Close.
#include "engine/core/Component.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "ui/framework/IUIWindow.h"

class UIPassLvAmn : public engine::Component, public IUIWindow {
public:
    static constexpr const char* kState = "passLvAmn";

    engine::Ref<engine::ParticleSystem> psTop;
    engine::Ref<engine::ParticleSystem> psBottom;
    engine::Ref<engine::ParticleSystem> psRainbow;
    engine::Ref<engine::ParticleSystem> psBomb;
    // The object's animation player, looked up when the component is created.
    engine::Ref<engine::Animator> animator;

    void Awake() override;

    // Plays "passLvAmn" from its start and the sound "overHeart".
    void Open() override;
    // Deactivates the window.
    void Close() override;
    void Refresh() override {}

    // Called by the clip's keys.
    void PSStarTop();
    void PSStarBottom();
    void PSStarRainbow();
};
