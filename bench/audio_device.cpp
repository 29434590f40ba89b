// What the sound device costs the frame loop, on whatever output SDL picks here
// (SDL_AUDIODRIVER=dummy for none; PULSE_SERVER for a sound server):
// - BM_LoadMixerLibrary: loading SDL2_mixer and the decoders it links, once a process (done
//   off the main thread by the game).
// - BM_OpenAfterTheFirstFrame: the game's start: a sound asked for before the device is open,
//   the device opened on a worker; reports the main thread's milliseconds in the audio calls
//   and the wall milliseconds until the sound is on a mixer channel.
// - BM_ReopenForASound: the device closed after a silent stretch, then a tap's sound: the same
//   two figures, and the wall milliseconds the worker took to close the device.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/MixerApi.h"
#include "engine/core/Log.h"

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

std::shared_ptr<AudioClip> Pop() {
    std::vector<float> samples(44100 / 5 * 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = 0.2f * static_cast<float>(std::sin(static_cast<double>(i / 2) * 0.06));
    }
    return AudioClip::FromSamples("pop", samples, 2, 44100);
}

// Runs frames (as the loop would, 4 ms apart) until no sound waits; the main thread's share.
double FramesUntilPlaying(double* mainMs) {
    const auto asked = Clock::now();
    while (Audio::IsWaiting()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const auto t = Clock::now();
        Audio::Update(0.001);
        *mainMs += Ms(Clock::now() - t);
        if (Clock::now() - asked > std::chrono::seconds(5)) break;
    }
    return Ms(Clock::now() - asked);
}

void BM_LoadMixerLibrary(benchmark::State& state) {
    for (auto _ : state) {
        const auto t = Clock::now();
        std::string why;
        if (!audio_detail::LoadMixer(&why)) state.SkipWithError(why.c_str());
        state.counters["load_ms"] = Ms(Clock::now() - t);
    }
}
BENCHMARK(BM_LoadMixerLibrary)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_OpenAfterTheFirstFrame(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    const auto pop = Pop();
    double main = 0, wall = 0;
    for (auto _ : state) {
        Audio::Init(AudioMode::Deferred);
        Audio::VoiceRequest request;
        request.clip = pop;
        Audio::StartVoice(request);
        double mainMs = 0;
        const auto t = Clock::now();
        Audio::StartOpening();
        mainMs += Ms(Clock::now() - t);
        wall += FramesUntilPlaying(&mainMs);
        main += mainMs;
        if (Audio::IsSilent()) state.SkipWithError("no sound device");
        Audio::Shutdown();
    }
    state.counters["main_thread_ms"] = main / static_cast<double>(state.iterations());
    state.counters["until_playing_ms"] = wall / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OpenAfterTheFirstFrame)->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_ReopenForASound(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    if (!Audio::Init(AudioMode::Device)) {
        state.SkipWithError("no sound device");
        for (auto _ : state) {
        }
        return;
    }
    const double closeAfter = audio_detail::SetMixerCloseAfter(0);
    const auto pop = Pop();
    double main = 0, wall = 0, close = 0;
    for (auto _ : state) {
        // Two frames with nothing heard start the close; the worker finishes it.
        Audio::Update(0.001);
        Audio::Update(0.001);
        const auto c = Clock::now();
        Audio::WaitForDevice();
        close += Ms(Clock::now() - c);

        Audio::VoiceRequest request;
        request.clip = pop;
        request.volume = 0.2f;
        const auto t = Clock::now();
        const Audio::VoiceId id = Audio::StartVoice(request);
        double mainMs = Ms(Clock::now() - t);
        wall += FramesUntilPlaying(&mainMs);
        main += mainMs;
        Audio::StopVoice(id);
    }
    audio_detail::SetMixerCloseAfter(closeAfter);
    Audio::Shutdown();
    state.counters["main_thread_ms"] = main / static_cast<double>(state.iterations());
    state.counters["until_playing_ms"] = wall / static_cast<double>(state.iterations());
    state.counters["close_ms"] = close / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ReopenForASound)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
