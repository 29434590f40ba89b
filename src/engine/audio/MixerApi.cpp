/*
 * Fills a table of SDL2_mixer functions once per process and hands out a pointer to it, or the
 * reason it could not be filled. Callers reach the library through this table, so the desktop
 * program can start without it.
 */
#include "engine/audio/MixerApi.h"

#include <SDL.h>

#include <mutex>

#include "engine/core/LibrarySymbols.h"

namespace engine::audio_detail {
namespace {

struct Loaded {
    MixerApi api{};
    bool ok = false;
    std::string why;
};

#ifdef __EMSCRIPTEN__
// Takes the linked function's address: JJ_MIX(Volume) becomes api.Volume = &Mix_Volume.
#define JJ_MIX(name) api.name = &Mix_##name
#else
// A name the library lacks leaves its entry empty; the caller reports the first one missing.
#define JJ_MIX(name) symbols.Find(api.name, "Mix_" #name)
#endif

Loaded Load() {
    Loaded out;
    MixerApi& api = out.api;
    std::string missing;
#ifndef __EMSCRIPTEN__
    void* handle = SDL_LoadObject(kMixerLibrary);
    if (!handle) {
        out.why = std::string("cannot load ") + kMixerLibrary + " (" + SDL_GetError() + ")";
        return out;
    }
    LibrarySymbols symbols(handle);
#endif
    JJ_MIX(Linked_Version);
    JJ_MIX(OpenAudioDevice);
    JJ_MIX(CloseAudio);
    JJ_MIX(QuerySpec);
    JJ_MIX(AllocateChannels);
    JJ_MIX(LoadWAV_RW);
    JJ_MIX(FreeChunk);
    JJ_MIX(LoadMUS_RW);
    JJ_MIX(FreeMusic);
    JJ_MIX(PlayChannelTimed);
    JJ_MIX(FadeInMusicPos);
    JJ_MIX(HaltChannel);
    JJ_MIX(HaltMusic);
    JJ_MIX(Pause);
    JJ_MIX(Resume);
    JJ_MIX(PauseMusic);
    JJ_MIX(ResumeMusic);
    JJ_MIX(PausedMusic);
    JJ_MIX(PlayingMusic);
    JJ_MIX(Playing);
    JJ_MIX(Volume);
    JJ_MIX(VolumeMusic);
    JJ_MIX(SetPanning);
    JJ_MIX(GroupAvailable);
    JJ_MIX(GetMusicPosition);
#ifndef __EMSCRIPTEN__
    missing = symbols.missing();
#endif
    // The browser build never sets this string, so the branch is taken only on the desktop.
    if (!missing.empty()) {
        out.why = std::string(kMixerLibrary) + " has no " + missing + " (SDL2_mixer 2.6 or later is needed)";
#ifndef __EMSCRIPTEN__
        SDL_UnloadObject(handle);
#endif
        return out;
    }
    // This calls through the new table, so it must come after the check for missing names.
    if (const SDL_version* v = api.Linked_Version(); !v || v->major != SDL_MIXER_MAJOR_VERSION) {
        out.why = std::string(kMixerLibrary) + " is not SDL2_mixer 2";
#ifndef __EMSCRIPTEN__
        // The table's entries dangle from here on, but ok is still false, so LoadMixer never hands
        // them out.
        SDL_UnloadObject(handle);
#endif
        return out;
    }
    out.ok = true;
    return out;
}

#undef JJ_MIX

}  // namespace

const MixerApi* LoadMixer(std::string* why) {
    static std::once_flag once;
    static Loaded loaded;
    // Concurrent first callers wait here until the load ends. A failure is kept too, so later
    // calls do not try again.
    std::call_once(once, [] { loaded = Load(); });
    if (!loaded.ok && why) *why = loaded.why;
    return loaded.ok ? &loaded.api : nullptr;
}

}  // namespace engine::audio_detail
