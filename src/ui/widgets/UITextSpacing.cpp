/*
 * Shifts the corners of each character quad by a number of steps taken from its place in the line
 * and the text's alignment. A missing text is logged once per component.
 */
#include "ui/widgets/UITextSpacing.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

void ReportMissing(bool& reported) {
    // Once: meshes are rebuilt every frame.
    if (reported) return;
    reported = true;
    Log::Error("Missing Text component");
}

}  // namespace

void UITextSpacing::Awake() {
    if (!gameObject()->GetComponent<Text>()) ReportMissing(reported_);
}

void UITextSpacing::ModifyMesh(UIMesh& mesh, const Graphic& graphic) {
    const auto* text = dynamic_cast<const Text*>(&graphic);
    if (!text) {
        ReportMissing(reported_);
        return;
    }
    int side = 0;  // -1 left, 0 centre, 1 right
    switch (text->alignment) {
        case TextAnchor::UpperLeft:
        case TextAnchor::MiddleLeft:
        case TextAnchor::LowerLeft: side = -1; break;
        case TextAnchor::UpperRight:
        case TextAnchor::MiddleRight:
        case TextAnchor::LowerRight: side = 1; break;
        default: side = 0; break;
    }
    for (const UIQuadInfo& q : mesh.quads) {
        const int n = q.lineLength;
        const int j = q.indexInLine;
        float o = 0;
        if (side < 0) {
            o = static_cast<float>(j);
        } else if (side > 0) {
            // The last character, at j = n - 1, stays put and the ones before it take negative
            // steps.
            o = static_cast<float>(j - (n - 1));
        } else {
            // Three characters take -1, 0 and 1; four take -1.5, -0.5, 0.5 and 1.5, the half step
            // keeping an even line symmetric.
            o = static_cast<float>(j - n / 2) + (n % 2 == 0 ? 0.5f : 0.f);
        }
        const float dx = Spacing * o;
        for (int k = 0; k < 4; ++k) {
            const auto v = static_cast<std::size_t>(q.firstVertex + k);
            // Corners whose index lies beyond the vertex list are skipped.
            if (v < mesh.vertices.size()) mesh.vertices[v].position.x += dx;
        }
    }
}
