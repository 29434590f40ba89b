/*
 * Stores the curves, sprite keys and events of a clip, and keeps one table of setters that write
 * values into components. A clip names its targets only by strings; FindFloat and FindSprite turn
 * those strings into the setter to call. The table fills itself with the built-in setters on first
 * use, and the Register calls add to it or replace entries.
 */
#include "engine/render/AnimationClip.h"

#include <algorithm>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

void AnimationClip::SetCurve(std::string path, std::string type, std::string property, AnimationCurve curve) {
    for (CurveBinding& b : curves) {
        // A binding is identified by path, type and property together, so setting the same one
        // again replaces its curve in place.
        if (b.path == path && b.type == type && b.property == property) {
            b.curve = std::move(curve);
            return;
        }
    }
    curves.push_back({std::move(path), std::move(type), std::move(property), std::move(curve)});
}

void AnimationClip::SetSpriteKeys(std::string path, std::vector<SpriteKey> keys, std::string type) {
    // length() takes the last key as the latest, so keys must be in time order; keys with equal
    // times stay in the order given.
    std::stable_sort(keys.begin(), keys.end(), [](const SpriteKey& a, const SpriteKey& b) { return a.time < b.time; });
    for (SpriteBinding& b : sprites) {
        if (b.path == path && b.type == type) {
            b.keys = std::move(keys);
            return;
        }
    }
    sprites.push_back({std::move(path), std::move(type), std::move(keys)});
}

void AnimationClip::AddEvent(AnimationEvent event) {
    // Inserts after events with the same time, so those keep the order they were added in. The
    // search relies on events already being sorted by time.
    auto it = std::upper_bound(events.begin(), events.end(), event.time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    events.insert(it, std::move(event));
}

float AnimationClip::length() const {
    // A positive explicit length wins even when keys lie beyond it; zero or less goes back to the
    // computed one.
    if (length_ > 0) return length_;
    float last = 0;
    for (const auto& c : curves) last = std::max(last, c.curve.duration());
    for (const auto& s : sprites) {
        if (!s.keys.empty()) last = std::max(last, s.keys.back().time);
    }
    for (const auto& e : events) last = std::max(last, e.time);
    // Curves ending at 0.8, a last sprite key at 1.2 and an event at 1.0 give 1.2. A clip whose
    // only key is at time 0 also gets 1 s.
    return last > 0 ? last : 1.f;
}

namespace {

struct Registry {
    std::map<std::pair<std::string, std::string>, AnimationBindings::FloatSetter> floats;
    std::map<std::string, AnimationBindings::SpriteSetter> sprites;
};

void SetAxis(Vector3& v, char axis, float value) {
    if (axis == 'x') v.x = value;
    else if (axis == 'y') v.y = value;
    else v.z = value;
}

Registry& Reg() {
    // Built on the first call, so registering from another file's static initialiser works too.
    static Registry reg = [] {
        Registry r;
        for (char axis : {'x', 'y', 'z'}) {
            const std::string a(1, axis);
            r.floats[{"Transform", "localPosition." + a}] = [axis](Component& c, float v) {
                auto& t = static_cast<Transform&>(c);
                // Reads the whole vector and changes one axis, so separate x, y and z curves don't
                // overwrite each other.
                Vector3 p = t.localPosition();
                SetAxis(p, axis, v);
                t.SetLocalPosition(p);
            };
            r.floats[{"Transform", "localScale." + a}] = [axis](Component& c, float v) {
                auto& t = static_cast<Transform&>(c);
                Vector3 s = t.localScale();
                SetAxis(s, axis, v);
                t.SetLocalScale(s);
            };
            r.floats[{"Transform", "localEulerAngles." + a}] = [axis](Component& c, float v) {
                auto& t = static_cast<Transform&>(c);
                Vector3 e = t.localEulerAngles();
                SetAxis(e, axis, v);
                t.SetLocalEulerAngles(e);
            };
        }
        r.floats[{"GameObject", "m_IsActive"}] = [](Component& c, float v) {
            // Any component of the object will do as the target; exactly 0.5 counts as inactive.
            c.gameObject()->SetActive(v > 0.5f);
        };
        const char* channels[] = {"color.r", "color.g", "color.b", "color.a"};
        for (int i = 0; i < 4; ++i) {
            r.floats[{"SpriteRenderer", channels[i]}] = [i](Component& c, float v) {
                auto* sr = dynamic_cast<SpriteRenderer*>(&c);
                if (!sr) return;
                // Must keep the order of channels: i = 3 is "color.a" there and the alpha here.
                float* ch[] = {&sr->color.r, &sr->color.g, &sr->color.b, &sr->color.a};
                *ch[i] = v;
            };
        }
        r.sprites["SpriteRenderer"] = [](Component& c, const std::shared_ptr<Sprite>& s) {
            if (auto* sr = dynamic_cast<SpriteRenderer*>(&c)) sr->sprite = s;
        };
        return r;
    }();
    return reg;
}

}  // namespace

void AnimationBindings::RegisterFloat(const std::string& type, const std::string& property, FloatSetter setter) {
    Reg().floats[{type, property}] = std::move(setter);
}

void AnimationBindings::RegisterSprite(const std::string& type, SpriteSetter setter) {
    Reg().sprites[type] = std::move(setter);
}

const AnimationBindings::FloatSetter* AnimationBindings::FindFloat(const std::string& type, const std::string& property) {
    auto it = Reg().floats.find({type, property});
    // The pointer stays valid as other setters are registered, since map nodes don't move;
    // registering the same pair again changes the setter behind it.
    return it == Reg().floats.end() ? nullptr : &it->second;
}

const AnimationBindings::SpriteSetter* AnimationBindings::FindSprite(const std::string& type) {
    auto it = Reg().sprites.find(type);
    return it == Reg().sprites.end() ? nullptr : &it->second;
}

}  // namespace engine
