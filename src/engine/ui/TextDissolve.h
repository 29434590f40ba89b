#pragma once
// The dissolve-in reveal of a text: characters appear one after another, each fading in from
// nothing while it settles from a slightly larger size, over `duration` seconds in all. Until
// played, and after it ends, the text shows as it is.
#include "engine/ui/Graphic.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class TextDissolve : public BaseMeshEffect {
public:
    JJ_COPYABLE(TextDissolve)
    TextDissolve() = default;

    float duration = 0.6f;
    // How long each character takes to appear (part of duration).
    float characterTime = 0.25f;
    // Extra size a character starts at (0.4 = 140 %).
    float startScale = 0.4f;
    bool playOnEnable = false;
    UIEvent<> onComplete;

    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    // 0 before the reveal, 1 once every character is in.
    float progress() const;

    void OnEnable() override;
    void Update() override;
    void ModifyMesh(UIMesh& mesh, const Graphic& graphic) override;

private:
    bool playing_ = false;
    float elapsed_ = 0;
};

}  // namespace engine
