/*
 * Plays a one-shot celebration whose timing lives in the animation clip. Awake registers handlers
 * by name, Open starts the clip and a sound, and the clip's keys then call back into the burst
 * methods and Close.
 */
#include "ui/screens/UIPassLvAmn.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "services/audio/AudioManager.h"
#include "services/audio/E_AudioType.h"

namespace {

void PlayPS(const engine::Ref<engine::ParticleSystem>& ps) {
    if (engine::ParticleSystem* p = ps.Get()) p->Play(true);
}

}  // namespace

void UIPassLvAmn::Awake() {
    animator = gameObject()->GetComponent<engine::Animator>();
    // These names must match the ones keyed in the clip; renaming one side alone breaks the link.
    RegisterHandler("PSStarTop", [this] { PSStarTop(); });
    RegisterHandler("PSStarBottom", [this] { PSStarBottom(); });
    RegisterHandler("PSStarRainbow", [this] { PSStarRainbow(); });
    RegisterHandler("Close", [this] { Close(); });
}

void UIPassLvAmn::Open() {
    // Time 0 is given explicitly so that opening again replays from the start.
    if (engine::Animator* a = animator.Get()) a->Play(kState, -1, 0.f);
    else engine::Log::Warning("UIPassLvAmn has no animator to play " + std::string(kState));
    AudioManager::Instance()->Play(E_AudioType::OverHeart, 1.f, false);
}

void UIPassLvAmn::Close() { gameObject()->SetActive(false); }

void UIPassLvAmn::PSStarTop() { PlayPS(psTop); }

void UIPassLvAmn::PSStarBottom() { PlayPS(psBottom); }

void UIPassLvAmn::PSStarRainbow() {
    PlayPS(psRainbow);
    PlayPS(psBomb);
}
