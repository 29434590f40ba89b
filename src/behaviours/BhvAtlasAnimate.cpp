/*
 * Steps through a clip's sprite names on a timer. AddAnimation fills the table, Play copies one
 * entry into currentClip and rewinds, and Update works on that copy while isPlaying is set. Each
 * step ends in the inherited SetFrameName, which does the drawing.
 */
#include "behaviours/BhvAtlasAnimate.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

void BhvAtlasAnimate::AddAnimation(const std::string& key, const std::vector<std::string>& ani, float duration,
                                   bool isLoop) {
    if (ani.empty()) {
        engine::Log::Warning("BhvAtlasAnimate: clip " + key + " has no frames");
        return;
    }
    AnimationClip clip;
    clip.name = key;
    clip.frames = ani;
    // The duration covers the whole clip: 0.5 seconds over 10 frames gives 0.05 a frame.
    clip.frameTime = duration / static_cast<float>(ani.size());
    clip.isLoop = isLoop;
    animateDic[key] = std::move(clip);
}

void BhvAtlasAnimate::Play(const std::string& clipName, float playSpeed) {
    auto it = animateDic.find(clipName);
    if (it == animateDic.end() || it->second.frames.empty()) {
        engine::Log::Warning("BhvAtlasAnimate on " + gameObject()->name() + ": no clip " + clipName);
        return;
    }
    currentClip = it->second;
    animateIndex = 0;
    timer = 0.f;
    SetFrameName(currentClip.frames.front());
    speed = playSpeed;
    isPlaying = true;
}

void BhvAtlasAnimate::MoveNextFrame() {
    const int n = static_cast<int>(currentClip.frames.size());
    if (n == 0) return;
    ++animateIndex;
    if (currentClip.isLoop) {
        animateIndex %= n;
    } else if (animateIndex >= n) {
        // The step past the end is what stops the clip, so the last frame keeps its full time
        // before isPlaying drops.
        animateIndex = n - 1;
        isPlaying = false;
    }
    SetFrameName(currentClip.frames[static_cast<std::size_t>(animateIndex)]);
}

void BhvAtlasAnimate::Update() {
    if (!isPlaying) return;
    timer += engine::Time::deltaTime() * speed;
    if (timer >= currentClip.frameTime) {
        // Subtracting carries the surplus over: 0.07 against a frame time of 0.05 leaves 0.02 for
        // the next frame.
        timer -= currentClip.frameTime;
        MoveNextFrame();
    }
}
