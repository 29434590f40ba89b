#pragma once
// SDL2_mixer's functions as the mixer output calls them. On the desktop the library is loaded
// when the sound device is first opened, not at exec: it and the decoders it links (FLAC,
// MP3, MIDI, module players...) cost start-up time and resident memory a headless or silent
// run never needs. The browser build links it and fills the table from its own symbols.
#include <SDL_mixer.h>

#include <string>

namespace engine::audio_detail {

struct MixerApi {
    decltype(&Mix_Linked_Version) Linked_Version;
    decltype(&Mix_OpenAudioDevice) OpenAudioDevice;
    decltype(&Mix_CloseAudio) CloseAudio;
    decltype(&Mix_QuerySpec) QuerySpec;
    decltype(&Mix_AllocateChannels) AllocateChannels;
    decltype(&Mix_LoadWAV_RW) LoadWAV_RW;
    decltype(&Mix_FreeChunk) FreeChunk;
    decltype(&Mix_LoadMUS_RW) LoadMUS_RW;
    decltype(&Mix_FreeMusic) FreeMusic;
    decltype(&Mix_PlayChannelTimed) PlayChannelTimed;
    decltype(&Mix_FadeInMusicPos) FadeInMusicPos;
    decltype(&Mix_HaltChannel) HaltChannel;
    decltype(&Mix_HaltMusic) HaltMusic;
    decltype(&Mix_Pause) Pause;
    decltype(&Mix_Resume) Resume;
    decltype(&Mix_PauseMusic) PauseMusic;
    decltype(&Mix_ResumeMusic) ResumeMusic;
    decltype(&Mix_PausedMusic) PausedMusic;
    decltype(&Mix_PlayingMusic) PlayingMusic;
    decltype(&Mix_Playing) Playing;
    decltype(&Mix_Volume) Volume;
    decltype(&Mix_VolumeMusic) VolumeMusic;
    decltype(&Mix_SetPanning) SetPanning;
    decltype(&Mix_GroupAvailable) GroupAvailable;
    decltype(&Mix_GetMusicPosition) GetMusicPosition;
};

// The file the desktop build loads (found on the library path as any linked library is).
inline constexpr const char* kMixerLibrary = "libSDL2_mixer-2.0.so.0";

// Loads the library on first use from any thread; it then stays loaded for the process (chunks
// and music may outlive the output that made them). nullptr when it cannot be loaded or lacks a
// function, with the reason in *why (the same reason on every later call).
const MixerApi* LoadMixer(std::string* why = nullptr);

}  // namespace engine::audio_detail
