#pragma once
// Plays named frame sequences (sprite names of the atlas) on the object's sprite renderer,
// looping or stopping on their last frame, at most one frame step per display frame.
#include <map>
#include <string>
#include <vector>

#include "behaviours/BhvAtlasFrame.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"

class BhvAtlasAnimate : public BhvAtlasFrame {
public:
    JJ_COPYABLE(BhvAtlasAnimate)

    struct AnimationClip {
        std::string name;
        std::vector<std::string> frames;
        // Seconds per frame.
        float frameTime = 1.f / 60.f;
        bool isLoop = false;
        JJ_FIELDS(AnimationClip, name, frames, frameTime, isLoop)
    };

    std::map<std::string, AnimationClip> animateDic;
    float speed = 1.f;
    // Time into the current frame.
    float timer = 0.f;
    bool isPlaying = false;
    int animateIndex = 0;
    // A copy of the clip being played, so removing it from the table mid-play is safe.
    AnimationClip currentClip;
    engine::Ref<engine::SpriteRenderer> spriteRenderer;  // scene data only

    // A clip of these frames spread over `duration` seconds. A clip without frames is refused.
    void AddAnimation(const std::string& key, const std::vector<std::string>& ani, float duration, bool isLoop);
    void RemoveAnimation(const std::string& key) { animateDic.erase(key); }
    void ClearAll() { animateDic.clear(); }
    // Starts the clip from its first frame (even when it is playing); unknown keys are ignored.
    void Play(const std::string& clipName, float playSpeed = 1.f);
    void Stop() { isPlaying = false; }
    // One frame on: a looping clip wraps, a finished one stops on its last frame.
    void MoveNextFrame();

    void Update() override;
};
