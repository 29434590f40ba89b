#pragma once
// Keyframed animation of an object and its children: float properties of components (position,
// scale, rotation, colour, anything registered with AnimationBindings), sprite swaps, and
// events that call handlers by name on the animated object at keyed times.
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Curves.h"
#include "engine/render/Sprite.h"

namespace engine {

class Component;

struct AnimationEvent {
    float time = 0;
    std::string functionName;
    std::any parameter;  // passed to the handler; empty for none
};

class AnimationClip {
public:
    struct CurveBinding {
        std::string path;  // child path from the animated object ("" = itself, "Cup/Water")
        std::string type;  // "Transform", "GameObject", "SpriteRenderer", or a registered type
        std::string property;  // "localPosition.y", "color.a", "m_IsActive", ...
        AnimationCurve curve;
    };
    struct SpriteKey {
        float time = 0;
        std::shared_ptr<Sprite> sprite;
    };
    struct SpriteBinding {
        std::string path;
        std::string type = "SpriteRenderer";
        std::vector<SpriteKey> keys;  // held until the next key
    };

    explicit AnimationClip(std::string clipName = {}) : name(std::move(clipName)) {}
    static std::shared_ptr<AnimationClip> Make(std::string clipName, bool loop = false) {
        auto c = std::make_shared<AnimationClip>(std::move(clipName));
        c->loop = loop;
        return c;
    }

    std::string name;
    bool loop = false;
    std::vector<CurveBinding> curves;
    std::vector<SpriteBinding> sprites;
    std::vector<AnimationEvent> events;

    void SetCurve(std::string path, std::string type, std::string property, AnimationCurve curve);
    void SetSpriteKeys(std::string path, std::vector<SpriteKey> keys, std::string type = "SpriteRenderer");
    void AddEvent(AnimationEvent event);
    void AddEvent(float time, std::string functionName, std::any parameter = {}) {
        AddEvent(AnimationEvent{time, std::move(functionName), std::move(parameter)});
    }
    // Set explicitly, or the time of the last key or event (1 s for an empty clip).
    float length() const;
    void SetLength(float seconds) { length_ = seconds; }

private:
    float length_ = 0;
};

// Setters that clips drive, by component type name and property. Built in: Transform
// (localPosition/localScale/localEulerAngles .x/.y/.z), GameObject (m_IsActive),
// SpriteRenderer (color.r/.g/.b/.a, sprite). Other layers (UI) register their own.
class AnimationBindings {
public:
    using FloatSetter = std::function<void(Component&, float)>;
    using SpriteSetter = std::function<void(Component&, const std::shared_ptr<Sprite>&)>;
    static void RegisterFloat(const std::string& type, const std::string& property, FloatSetter setter);
    static void RegisterSprite(const std::string& type, SpriteSetter setter);
    static const FloatSetter* FindFloat(const std::string& type, const std::string& property);
    static const SpriteSetter* FindSprite(const std::string& type);
};

}  // namespace engine
