/*
 * Play restarts a clock, Update advances it by unscaled time, and ModifyMesh uses it to fade and
 * scale each character's quad into place. It needs quad entries whose firstVertex begins four
 * consecutive vertices.
 */
#include "engine/ui/TextDissolve.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

void TextDissolve::Play() {
    playing_ = true;
    elapsed_ = 0;
}

void TextDissolve::Stop() { playing_ = false; }

float TextDissolve::progress() const {
    if (!playing_) return 1.f;
    return duration > 0 ? std::clamp(elapsed_ / duration, 0.f, 1.f) : 1.f;
}

void TextDissolve::OnEnable() {
    if (playOnEnable) Play();
}

void TextDissolve::Update() {
    if (!playing_) return;
    elapsed_ += Time::unscaledDeltaTime();
    if (elapsed_ >= duration) {
        // Cleared before the callbacks run, so a listener can call Play() to start again.
        playing_ = false;
        onComplete.Invoke();
    }
}

void TextDissolve::ModifyMesh(UIMesh& mesh, const Graphic&) {
    if (!playing_ || mesh.quads.empty()) return;
    int count = 0;
    for (const UIQuadInfo& q : mesh.quads) count = std::max(count, q.charIndex + 1);
    const float each = std::clamp(characterTime, 1e-3f, std::max(duration, 1e-3f));
    // The last character must end at duration: with 0.6 and 0.25, starts spread over 0.35 s, so 8
    // characters begin 0.05 s apart.
    const float spread = std::max(duration - each, 0.f);
    for (const UIQuadInfo& q : mesh.quads) {
        const float start = count > 1 ? spread * static_cast<float>(q.charIndex) / static_cast<float>(count - 1) : 0.f;
        const float t = std::clamp((elapsed_ - start) / each, 0.f, 1.f);
        // Ease out: quick to show, slow to settle.
        const float e = 1.f - (1.f - t) * (1.f - t);
        UIVertex* v = &mesh.vertices[static_cast<std::size_t>(q.firstVertex)];
        Vector2 centre{0, 0};
        for (int i = 0; i < 4; ++i) centre += v[i].position * 0.25f;
        // Halfway, t = 0.5 gives e = 0.75 and, with startScale 0.4, a scale of 1.1.
        const float s = 1.f + startScale * (1.f - e);
        for (int i = 0; i < 4; ++i) {
            v[i].position = centre + (v[i].position - centre) * s;
            v[i].color.a *= e;
        }
    }
}

}  // namespace engine
