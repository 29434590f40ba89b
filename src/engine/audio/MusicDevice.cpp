/*
 * Plays one Ogg Vorbis clip by decoding it inside SDL's audio callback, straight from the bytes
 * the clip holds in memory. Open loads the decoder library, hands it those bytes through the
 * reader callbacks, checks the stream, seeks, and only then starts the device. From there Fill
 * pulls samples on the audio thread and shares gain, end and decoded place with other threads
 * through atomics. The device must close before the decoder and clip go, because Fill uses both.
 */
#ifndef __EMSCRIPTEN__
#include "engine/audio/MusicDevice.h"

// Only the types: the functions come from the library loaded at run time.
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

#include "engine/core/LibrarySymbols.h"
#include "engine/core/Log.h"

namespace engine::audio_detail {
namespace {

struct VorbisApi {
    decltype(&ov_open_callbacks) open_callbacks;
    decltype(&ov_clear) clear;
    decltype(&ov_info) info;
    decltype(&ov_read) read;
    decltype(&ov_pcm_seek) pcm_seek;
    decltype(&ov_pcm_tell) pcm_tell;
};

struct LoadedVorbis {
    VorbisApi api{};
    bool ok = false;
    std::string why;
};

// On success the library stays loaded, since the table's pointers lead into it; it is unloaded
// only when a symbol is missing.
LoadedVorbis LoadVorbisNow() {
    LoadedVorbis out;
    void* handle = SDL_LoadObject(kVorbisFileLibrary);
    if (!handle) {
        out.why = std::string("cannot load ") + kVorbisFileLibrary + " (" + SDL_GetError() + ")";
        return out;
    }
    LibrarySymbols symbols(handle);
    VorbisApi& api = out.api;
    symbols.Find(api.open_callbacks, "ov_open_callbacks");
    symbols.Find(api.clear, "ov_clear");
    symbols.Find(api.info, "ov_info");
    symbols.Find(api.read, "ov_read");
    symbols.Find(api.pcm_seek, "ov_pcm_seek");
    symbols.Find(api.pcm_tell, "ov_pcm_tell");
    if (!symbols.missing().empty()) {
        out.why = std::string(kVorbisFileLibrary) + " has no " + symbols.missing();
        SDL_UnloadObject(handle);
        return out;
    }
    out.ok = true;
    return out;
}

// The load is tried once per process, and concurrent first callers wait for that one attempt. A
// failure is kept too: later calls return nullptr with the same reason.
const VorbisApi* LoadVorbis(std::string* why) {
    static std::once_flag once;
    static LoadedVorbis loaded;
    std::call_once(once, [] { loaded = LoadVorbisNow(); });
    if (!loaded.ok && why) *why = loaded.why;
    return loaded.ok ? &loaded.api : nullptr;
}

// The clip's bytes as the decoder reads them.
struct Reader {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0, at = 0;
};

// Returns whole items, not bytes, as fread does. With 10 bytes left, size 4 and count 5, it copies
// 2 items (8 bytes). The place never passes the size, so the subtraction cannot wrap.
std::size_t ReadBytes(void* out, std::size_t size, std::size_t count, void* source) {
    auto* r = static_cast<Reader*>(source);
    if (size == 0) return 0;
    const std::size_t n = std::min(count, (r->size - r->at) / size);
    std::memcpy(out, r->data + r->at, n * size);
    r->at += n * size;
    return n;
}

// A target out of range returns -1 and leaves the place as it was; landing exactly on the end is
// allowed.
int SeekBytes(void* source, ogg_int64_t offset, int whence) {
    auto* r = static_cast<Reader*>(source);
    const ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(r->at)
                                                                         : static_cast<ogg_int64_t>(r->size);
    const ogg_int64_t to = base + offset;
    if (to < 0 || to > static_cast<ogg_int64_t>(r->size)) return -1;
    r->at = static_cast<std::size_t>(to);
    return 0;
}

long TellBytes(void* source) { return static_cast<long>(static_cast<Reader*>(source)->at); }

// About 0.19 s a period at the stream's rate, in a power of two of frames as SDL prefers.
int PeriodFor(int frequency) {
    // Doubles until the period covers 0.18 s: at 44100 Hz the goal is 7938 frames, which gives
    // 8192 (0.186 s).
    int frames = 1024;
    while (frames < frequency * 18 / 100) frames *= 2;
    return frames;
}

}  // namespace

struct MusicDevice::Decoder {
    const VorbisApi* api = nullptr;
    Reader reader;
    OggVorbis_File file{};
    bool open = false;
    ~Decoder() {
        // ov_clear is for a stream that did open, so the flag stays false until the open succeeds.
        if (open) api->clear(&file);
    }
};

std::unique_ptr<MusicDevice> MusicDevice::Open(const Request& request, std::string* why) {
    std::string reason;
    const VorbisApi* api = LoadVorbis(&reason);
    if (!api) {
        *why = reason;
        return nullptr;
    }
    std::unique_ptr<MusicDevice> m(new MusicDevice());
    m->clip_ = request.clip;
    m->loop_ = request.loop;
    m->gain_ = std::clamp(request.gain, 0.f, 1.f);
    m->decoder_ = std::make_unique<Decoder>();
    Decoder& d = *m->decoder_;
    d.api = api;
    d.reader.data = request.clip->bytes().data();
    d.reader.size = request.clip->bytes().size();
    // There is no close callback because the bytes belong to the clip, which clip_ keeps alive.
    const ov_callbacks io{ReadBytes, SeekBytes, nullptr, TellBytes};
    if (api->open_callbacks(&d.reader, &d.file, nullptr, 0, io) != 0) {
        *why = "\"" + request.clip->name() + "\" is not an Ogg Vorbis stream";
        return nullptr;
    }
    d.open = true;
    const vorbis_info* info = api->info(&d.file, -1);
    if (!info || info->channels < 1 || info->channels > 2 || info->rate < 8000 || info->rate > 192000) {
        *why = "\"" + request.clip->name() + "\" has a channel count or rate this output does not play";
        return nullptr;
    }
    m->frequency_ = static_cast<int>(info->rate);
    m->channels_ = info->channels;
    if (request.at > 0) {
        const auto frame = static_cast<ogg_int64_t>(request.at * m->frequency_);
        // Past the end (a shorter clip than before) or unseekable: from the start.
        if (api->pcm_seek(&d.file, frame) != 0) api->pcm_seek(&d.file, 0);
    }
    m->periodFrames_ = PeriodFor(m->frequency_);
    // Heard until the first period is decoded: where it starts.
    m->decodedFrame_ = static_cast<long long>(api->pcm_tell(&d.file)) + m->periodFrames_;

    SDL_AudioSpec want{};
    want.freq = m->frequency_;
    want.format = AUDIO_S16SYS;
    want.channels = static_cast<Uint8>(m->channels_);
    want.samples = static_cast<Uint16>(m->periodFrames_);
    want.callback = &MusicDevice::Fill;
    // The caller later takes ownership, but the object stays at this address, so the raw pointer
    // holds until the destructor closes the device.
    want.userdata = m.get();
    SDL_AudioSpec got{};
    // SDL converts to whatever the device takes: the callback always sees the stream's format.
    m->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
    if (m->device_ == 0) {
        *why = std::string("no sound device for music (") + SDL_GetError() + ")";
        return nullptr;
    }
    // SDL opens a device paused, so Fill first runs after this call, when the fields it reads are
    // set.
    SDL_PauseAudioDevice(m->device_, 0);
    return m;
}

MusicDevice::~MusicDevice() {
    // Closing stops the callback first; only then are the members destroyed, decoder_ before the
    // clip_ it reads.
    if (device_ != 0) SDL_CloseAudioDevice(device_);
}

void MusicDevice::SetGain(float gain) { gain_ = std::clamp(gain, 0.f, 1.f); }

void MusicDevice::SetPaused(bool paused) {
    if (paused_.exchange(paused) == paused) return;
    SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

double MusicDevice::Position() const {
    // Just after a loop wraps, the decoder may be at frame 1000 with a period of 8192; the clamp
    // then gives 0, not a negative time.
    const long long heard = std::max(0LL, decodedFrame_.load() - periodFrames_);
    return static_cast<double>(heard) / frequency_;
}

// On SDL's audio thread, the only one that touches the decoder once the device is open.
void MusicDevice::Fill(void* self, Uint8* out, int length) {
    auto* m = static_cast<MusicDevice*>(self);
    Decoder& d = *m->decoder_;
    int filled = 0;
    int emptyTurns = 0;  // a loop that yields nothing twice over is a broken stream
    while (filled < length && !m->ended_.load()) {
        int section = 0;
        // ov_read may return less than asked, hence the loop. The 2 and 1 ask for signed 16-bit
        // samples, matching AUDIO_S16SYS.
        const long n = d.api->read(&d.file, reinterpret_cast<char*>(out + filled), length - filled,
                                   SDL_BYTEORDER == SDL_BIG_ENDIAN ? 1 : 0, 2, 1, &section);
        if (n > 0) {
            filled += static_cast<int>(n);
            emptyTurns = 0;
        } else if (n == OV_HOLE) {
            // OV_HOLE reports a gap in the data, after which decoding can go on.
            continue;
        } else if (n == 0 && m->loop_ && ++emptyTurns < 2 && d.api->pcm_seek(&d.file, 0) == 0) {
            continue;
        } else {
            // Zero means no more data and is not logged; a negative value is an error. Either way,
            // later callbacks skip the loop and output silence.
            if (n < 0) Log::Warning("Audio: the music \"" + m->clip_->name() + "\" cannot be decoded further");
            m->ended_ = true;
        }
    }
    std::memset(out + filled, 0, static_cast<std::size_t>(length - filled));
    m->decodedFrame_ = static_cast<long long>(d.api->pcm_tell(&d.file));
    const float gain = m->gain_.load();
    if (gain < 1.f) {
        auto* samples = reinterpret_cast<Sint16*>(out);
        // Only decoded samples are scaled, two bytes each. Gain is at most 1, so the result fits
        // Sint16: 20000 at 0.5 becomes 10000.
        for (int i = 0; i < filled / 2; ++i) samples[i] = static_cast<Sint16>(std::lround(samples[i] * gain));
    }
}

}  // namespace engine::audio_detail
#endif
