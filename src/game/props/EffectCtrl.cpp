/*
 * Plays pooled effects and schedules their return. The three play methods share one path:
 * TakeAndPlace fetches, places and starts an object, then RecycleAfter queues a tween that gives
 * it back; two of them tint it as well. The tween's id is built from the object's instance id,
 * which lets the next TakeAndPlace cancel a return still pending for the same object.
 */
#include "game/props/EffectCtrl.h"

#include "engine/core/Log.h"
#include "engine/render/Curves.h"
#include "engine/tween/Tween.h"
#include "game/props/ParticleTime.h"
#include "services/pool/EasyPoolMgr.h"

using namespace engine;

namespace {

// The id of an object's pending return, so a new play of the same object can cancel it.
std::string RecycleId(const GameObject* go) { return "EffectCtrl.recycle." + std::to_string(go->GetInstanceID()); }

// The gradient a colour-over-lifetime module shows, whatever form it is given in.
Gradient GradientOf(const MinMaxGradient& g) {
    // Reduces each form to a single gradient so that the tint can edit its keys. Of two gradients
    // the max one is kept.
    switch (g.mode) {
        case MinMaxGradient::Mode::Gradient: return g.gradient;
        case MinMaxGradient::Mode::TwoGradients: return g.gradientMax;
        // A constant colour becomes one key, with its alpha in a separate alpha key.
        case MinMaxGradient::Mode::Color: return Gradient({{g.color, 0}}, {{g.color.a, 0}});
        case MinMaxGradient::Mode::TwoColors:
            // Two colours become a ramp over the lifetime, from colorMin at 0 to colorMax at 1.
            return Gradient({{g.colorMin, 0}, {g.colorMax, 1}}, {{g.colorMin.a, 0}, {g.colorMax.a, 1}});
    }
    return g.gradient;
}

bool IsRingOrGlow(const std::string& name) { return name == "Ring" || name == "Glow"; }

}  // namespace

float EffectCtrl::CalculatePSTime(const ParticleSystem* psTarget) const {
    // Measured from the object that carries psTarget, so systems above it in the hierarchy don't
    // count.
    return psTarget ? ParticleTimeOf(psTarget->gameObject()) : 0.f;
}

GameObject* EffectCtrl::TakeAndPlace(Transform* trsParent, const std::string& particleName, const Vector3& pos) {
    GameObject* go = EasyPoolMgr::TryTake(particleName);
    if (!go) {
        Log::Warning("EffectCtrl: no " + particleName + " effect to play (no such pool)");
        return nullptr;
    }
    // The pool hands out objects LIFO: one returned early by someone else and taken again must not
    // be pulled away by the return scheduled for its previous play.
    Tweens::Kill(RecycleId(go));
    // Without a parent the object stays where the pool left it in the hierarchy. The world
    // position is set afterwards, so pos holds under any parent.
    if (trsParent) go->transform()->SetParent(trsParent);
    go->transform()->SetPosition(pos);
    // Shown before the search below, which passes over inactive objects.
    go->SetActive(true);
    if (auto* ps = go->GetComponentInChildren<ParticleSystem>()) ps->Play();
    return go;
}

void EffectCtrl::RecycleAfter(GameObject* go, const std::string& particleName, float seconds) {
    // The object may be destroyed during the wait, so the callback holds a reference it can test,
    // not a raw pointer.
    Ref<GameObject> ref(go);
    Tweens::Sequence()
        .AppendInterval(seconds)
        .AppendCallback([ref, particleName] {
            GameObject* obj = ref.Get();
            if (!obj) return;
            EasyPoolMgr::Return(particleName, obj);
        })
        .SetId(RecycleId(go))
        .SetTarget(go);
}

GameObject* EffectCtrl::PlayAndAutoRecycle(Transform* trsParent, const std::string& particleName, const Vector3& pos) {
    GameObject* go = TakeAndPlace(trsParent, particleName, pos);
    if (!go) return nullptr;
    // An object without a particle system gets a time of 0 and goes back as soon as the sequence
    // runs.
    RecycleAfter(go, particleName, CalculatePSTime(go->GetComponentInChildren<ParticleSystem>()));
    return go;
}

GameObject* EffectCtrl::PlayWithColorAndAutoRecycle(Transform* trsParent, const std::string& particleName,
                                                    const Vector3& pos, float leftTime, const Color& c) {
    GameObject* go = TakeAndPlace(trsParent, particleName, pos);
    if (!go) return nullptr;
    RecycleAfter(go, particleName, leftTime);
    TintColorOverLifetime(go, c);
    return go;
}

GameObject* EffectCtrl::PlayWithColorAndAutoRecycleBase1(Transform* trsParent, const std::string& particleName,
                                                         const Vector3& pos, float leftTime, const Color& c) {
    GameObject* go = TakeAndPlace(trsParent, particleName, pos);
    if (!go) return nullptr;
    RecycleAfter(go, particleName, leftTime);
    TintStartColor(go, c);
    return go;
}

void EffectCtrl::TintColorOverLifetime(GameObject* go, const Color& c) {
    if (!go) return;
    // Only the hue is taken from c; the fade comes from the old alpha keys, which are kept below.
    const Color rgb = c.WithAlpha(1);
    for (ParticleSystem* ps : go->GetComponentsInChildren<ParticleSystem>()) {
        const Gradient old = GradientOf(ps->colorOverLifetime.color);
        std::vector<GradientColorKey> colors;
        if (IsRingOrGlow(ps->gameObject()->name())) {
            colors.push_back({rgb, 0});
        } else {
            colors = old.colorKeys();
            // Of four keys, 1 and 3 take the tint while 0 and 2 keep their colour; a gradient with
            // one key stays as it is. Tinting a reused object again overwrites the same keys, so
            // the earlier tint doesn't mix in.
            for (std::size_t i = 1; i < colors.size(); i += 2) colors[i].color = rgb;
        }
        ps->colorOverLifetime.enabled = true;
        ps->colorOverLifetime.color = Gradient(std::move(colors), old.alphaKeys());
    }
}

void EffectCtrl::TintStartColor(GameObject* go, const Color& c) {
    if (!go) return;
    for (ParticleSystem* ps : go->GetComponentsInChildren<ParticleSystem>()) {
        // Unlike the lifetime tint, this one passes on the alpha of c too.
        if (ps->gameObject()->name() != "Glow") ps->main.startColor = c;
    }
}
