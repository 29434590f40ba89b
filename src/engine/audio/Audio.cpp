/*
 * Keeps a record of each voice beside the output that plays it, all in one shared State. Volume,
 * position, listener and master changes update the record first, then send a newly computed gain
 * and pan to the output. The records also let voices start again on the silent output when a
 * device fails. Update has to run regularly, since it drops the records of ended voices and
 * notices a failed device.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

using audio_detail::Backend;

constexpr std::size_t kHistoryLimit = 512;

// Enough to start the voice again on another output.
struct VoiceInfo {
    float volume = 1;
    bool positional = false;
    Vector3 position{0, 0, 0};
    std::shared_ptr<const AudioClip> clip;
    float pitch = 1;
    bool loop = false;
    bool paused = false;
};

struct State {
    std::unique_ptr<Backend> backend;
    std::map<Audio::VoiceId, VoiceInfo> voices;
    // Starts at 1 because 0 means that no voice was started.
    Audio::VoiceId nextId = 1;
    Vector3 listener{0, 0, 0};
    AudioSpatialSettings spatial;
    float master = 1;
    bool paused = false;
    std::deque<AudioPlayRecord> history;
};

State& S() {
    static State state;
    return state;
}

// Creates the silent output on demand, so calls before Init or after Shutdown still have an output
// to talk to.
Backend& B() {
    State& s = S();
    if (!s.backend) s.backend = audio_detail::MakeSilentBackend();
    return *s.backend;
}

// Volume 0.5 at a distance that gives 0.5, under a master of 0.8, plays at 0.5 * 0.5 * 0.8 = 0.2.
// A voice that is not positional stays centred at full distance gain.
void Gains(const VoiceInfo& v, float* gain, float* pan) {
    float g = 1, p = 0;
    if (v.positional) Audio::Spatialize(v.position, &g, &p);
    *gain = std::clamp(v.volume, 0.f, 1.f) * g * S().master;
    *pan = p;
}

void Reapply(Audio::VoiceId id, const VoiceInfo& v) {
    float gain, pan;
    Gains(v, &gain, &pan);
    B().SetGain(id, gain, pan);
}

audio_detail::VoiceStart StartOf(const VoiceInfo& v) {
    audio_detail::VoiceStart start;
    start.clip = v.clip;
    Gains(v, &start.gain, &start.pan);
    start.pitch = v.pitch;
    start.loop = v.loop;
    return start;
}

// The device could not be opened after all: the voices go on, silently.
void FallBackToSilence() {
    State& s = S();
    s.backend = audio_detail::MakeSilentBackend();
    s.backend->SetAllPaused(s.paused);
    for (auto it = s.voices.begin(); it != s.voices.end();) {
        // Reusing the old id keeps the ids held by callers valid. VoiceStart carries no play
        // position, so the clip is simply started anew; a voice that cannot start loses its
        // record.
        if (s.backend->Start(it->first, StartOf(it->second)) == 0) {
            it = s.voices.erase(it);
            continue;
        }
        // VoiceStart has no pause flag, so a voice paused on its own must be paused again after
        // its start.
        if (it->second.paused) s.backend->SetPaused(it->first, true);
        ++it;
    }
}

}  // namespace

bool Audio::Init(AudioMode mode) {
    State& s = S();
    if (s.backend) s.backend->StopAll();
    s.voices.clear();
    s.backend.reset();
    if (mode == AudioMode::Deferred) {
        s.backend = audio_detail::MakeDeferredMixerBackend();
        // The global pause outlives a change of output, so each new backend has to be told about
        // it.
        s.backend->SetAllPaused(s.paused);
        return true;
    }
    if (mode != AudioMode::Silent) s.backend = audio_detail::MakeMixerBackend();
    // Must be worked out before the silent output fills the gap below, or a failed Device request
    // would look like a success.
    const bool ok = s.backend || mode != AudioMode::Device;
    if (!s.backend) s.backend = audio_detail::MakeSilentBackend();
    s.backend->SetAllPaused(s.paused);
    Log::Info(std::string("Audio: ") + s.backend->Name() + " output");
    return ok;
}

void Audio::StartOpening() { B().AllowOpen(); }
bool Audio::IsWaiting() { return B().Waiting(); }

// Failed() is asked only after Settle, when the attempt to open has ended one way or the other.
void Audio::WaitForDevice() {
    B().Settle();
    if (B().Failed()) FallBackToSilence();
}

// Master volume, listener, spatial settings, pause state and history stay for the next output.
void Audio::Shutdown() {
    State& s = S();
    s.voices.clear();
    s.backend.reset();
}

bool Audio::IsSilent() { return std::string(B().Name()) == "silent"; }
std::string Audio::BackendName() { return B().Name(); }

void Audio::Update(double dt) {
    State& s = S();
    B().Update(dt);
    // Comes before the sweep, so that the voices are checked against the output that has taken
    // them over.
    if (B().Failed()) FallBackToSilence();
    for (auto it = s.voices.begin(); it != s.voices.end();) {
        if (!B().IsAlive(it->first)) {
            it = s.voices.erase(it);
        } else {
            ++it;
        }
    }
}

void Audio::SetListenerPosition(const Vector3& position) {
    State& s = S();
    // An unmoved listener changes no gain, so a call in every frame costs nothing then.
    if (position == s.listener) return;
    s.listener = position;
    for (const auto& [id, v] : s.voices) {
        if (v.positional) Reapply(id, v);
    }
}

Vector3 Audio::ListenerPosition() { return S().listener; }
void Audio::SetSpatialSettings(const AudioSpatialSettings& settings) { S().spatial = settings; }
AudioSpatialSettings Audio::SpatialSettings() { return S().spatial; }

// Only x and y count; depth is ignored. With the default settings a sound 25 units to the right
// gets gain 1 - (25 - 10) / (40 - 10) = 0.5 and pan 1, as 25 / 10 is clamped.
void Audio::Spatialize(const Vector3& position, float* gain, float* pan) {
    const State& s = S();
    const Vector2 d{position.x - s.listener.x, position.y - s.listener.y};
    const float distance = std::sqrt(d.x * d.x + d.y * d.y);
    // Raising the silent distance to at least the full one keeps the divisor below above zero
    // whenever the fading branch is reached.
    const float full = s.spatial.fullVolumeDistance, silent = std::max(s.spatial.silentDistance, full);
    if (distance <= full) {
        *gain = 1;
    } else if (distance >= silent) {
        *gain = 0;
    } else {
        *gain = 1 - (distance - full) / (silent - full);
    }
    *pan = s.spatial.panWidth > 0 ? std::clamp(d.x / s.spatial.panWidth, -1.f, 1.f) : 0.f;
}

void Audio::SetMasterVolume(float volume) {
    State& s = S();
    s.master = std::clamp(volume, 0.f, 1.f);
    // The master volume is part of every gain, so voices without a position are sent again too.
    for (const auto& [id, v] : s.voices) Reapply(id, v);
}

float Audio::MasterVolume() { return S().master; }

void Audio::SetPaused(bool paused) {
    S().paused = paused;
    B().SetAllPaused(paused);
}

bool Audio::IsPaused() { return S().paused; }

void Audio::StopAll() {
    B().StopAll();
    S().voices.clear();
}

void Audio::PlayClipAtPoint(const std::shared_ptr<const AudioClip>& clip, const Vector3& position, float volume) {
    VoiceRequest request;
    request.clip = clip;
    request.volume = volume;
    request.positional = true;
    request.position = position;
    StartVoice(request);
}

// Records a voice only once the output has accepted it, so a refused start leaves neither a voice
// nor a history entry. The id is used up either way and is not given out again.
Audio::VoiceId Audio::StartVoice(const VoiceRequest& request) {
    if (!request.clip) return 0;
    State& s = S();
    VoiceInfo info{request.volume, request.positional, request.position, request.clip,
                   std::clamp(request.pitch, 0.05f, 3.f), request.loop, false};
    const audio_detail::VoiceStart start = StartOf(info);
    const VoiceId id = B().Start(s.nextId++, start);
    if (id == 0) return 0;
    s.voices[id] = info;
    s.history.push_back({request.clip->name(), start.gain, start.pan, start.pitch, start.loop, request.positional});
    // Drops the oldest entry, so the 513th start pushes out the first.
    if (s.history.size() > kHistoryLimit) s.history.pop_front();
    return id;
}

void Audio::StopVoice(VoiceId id) {
    B().Stop(id);
    S().voices.erase(id);
}

void Audio::SetVoicePaused(VoiceId id, bool paused) {
    // Remembered here as well as in the output, because a fallback to silence restores the pause
    // from this record.
    if (const auto it = S().voices.find(id); it != S().voices.end()) it->second.paused = paused;
    B().SetPaused(id, paused);
}

void Audio::SetVoiceVolume(VoiceId id, float volume) {
    const auto it = S().voices.find(id);
    if (it == S().voices.end() || it->second.volume == volume) return;
    it->second.volume = volume;
    Reapply(id, it->second);
}

void Audio::SetVoicePosition(VoiceId id, const Vector3& position) {
    const auto it = S().voices.find(id);
    if (it == S().voices.end() || !it->second.positional || it->second.position == position) return;
    it->second.position = position;
    Reapply(id, it->second);
}

bool Audio::IsVoicePlaying(VoiceId id) { return id != 0 && B().IsPlaying(id); }
bool Audio::IsVoiceAlive(VoiceId id) { return id != 0 && B().IsAlive(id); }
int Audio::VoiceCount() { return static_cast<int>(S().voices.size()); }

float Audio::VoiceGain(VoiceId id) {
    const auto it = S().voices.find(id);
    // A voice that ended since the last Update still has its record, so the output is asked too.
    if (it == S().voices.end() || !B().IsAlive(id)) return 0.f;
    float gain, pan;
    Gains(it->second, &gain, &pan);
    return gain;
}

std::vector<AudioPlayRecord> Audio::PlayHistory() { return {S().history.begin(), S().history.end()}; }
void Audio::ClearPlayHistory() { S().history.clear(); }

// Reads the backend directly instead of through B(), so asking for the status does not create an
// output.
audio_detail::MusicStatus audio_detail::CurrentMusic() {
    const State& s = S();
    return s.backend ? s.backend->Music() : MusicStatus{};
}

}  // namespace engine
