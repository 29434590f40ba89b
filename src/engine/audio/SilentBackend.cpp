// The silent output: voices advance on the engine's clock by their pitch and end after their
// clip's length, so headless runs and tests see the same playing state a device would give.
#include <map>

#include "engine/audio/AudioBackend.h"

namespace engine::audio_detail {
namespace {

// A voice exists exactly as long as its map entry: Start adds it, and Stop, StopAll or reaching
// the end in Update removes it. Calls with an unknown id do nothing or return false.
class SilentBackend final : public Backend {
public:
    const char* Name() const override { return "silent"; }

    VoiceId Start(VoiceId id, const VoiceStart& start) override {
        // Starting an id already in use replaces that voice and begins again at position 0.
        voices_[id] = {start.clip, start.pitch, start.loop, false, 0.0};
        return id;
    }
    void Stop(VoiceId id) override { voices_.erase(id); }
    void SetPaused(VoiceId id, bool paused) override {
        if (auto it = voices_.find(id); it != voices_.end()) it->second.paused = paused;
    }
    void SetGain(VoiceId, float, float) override {}
    bool IsPlaying(VoiceId id) const override {
        const auto it = voices_.find(id);
        // A paused voice is not playing but is still alive, so IsAlive can be true while this is
        // false.
        return it != voices_.end() && !it->second.paused && !allPaused_;
    }
    bool IsAlive(VoiceId id) const override { return voices_.count(id) != 0; }
    void SetAllPaused(bool paused) override { allPaused_ = paused; }
    void StopAll() override { voices_.clear(); }

    void Update(double dt) override {
        if (allPaused_ || dt <= 0) return;
        for (auto it = voices_.begin(); it != voices_.end();) {
            Voice& v = it->second;
            // Position is in clip seconds: a dt of 0.5 at pitch 2 moves it by 1.0.
            if (!v.paused) v.position += dt * v.pitch;
            const double length = v.clip->lengthSeconds();
            // Subtracting keeps the overshoot, so 3.5 in a 3 s clip becomes 0.5. A zero length is
            // kept out because the inner loop would not end.
            if (v.loop && length > 0) {
                while (v.position >= length) v.position -= length;
            }
            if (!v.loop && v.position >= length) {
                // erase returns the next voice, which keeps the walk valid.
                it = voices_.erase(it);
            } else {
                ++it;
            }
        }
    }

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        float pitch;
        bool loop;
        bool paused;
        double position;
    };
    std::map<VoiceId, Voice> voices_;
    bool allPaused_ = false;
};

}  // namespace

std::unique_ptr<Backend> MakeSilentBackend() { return std::make_unique<SilentBackend>(); }

}  // namespace engine::audio_detail
