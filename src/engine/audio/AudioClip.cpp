/*
 * Builds clips from WAV or Ogg bytes, reading just enough of the container to learn rate, channels
 * and length. Load finds a file and passes its bytes to FromMemory, which tries the WAV probe and
 * then the Ogg one. FromSamples writes a WAV image in memory and goes the same way, so each clip
 * carries file bytes. Only Load uses the path cache, which a mutex guards.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {
namespace {

struct Format {
    int frequency = 0;
    int channels = 0;
    std::int64_t frames = 0;
};

// The top byte is made unsigned before the shift, as a byte of 0x80 or more moved up by 24 does
// not fit an int.
std::uint32_t Le32(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint64_t Le64(const std::uint8_t* p) { return Le32(p) | (std::uint64_t(Le32(p + 4)) << 32); }

std::uint16_t Le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// The length of a WAV file from its header: the data chunk's size (cut to the bytes present) over
// the size of one frame, or the frame count of the fact chunk for compressed formats. Nothing is
// decoded, so a header claiming a huge sound costs nothing here.
bool ProbeWav(const std::vector<std::uint8_t>& bytes, Format* out) {
    const std::size_t n = bytes.size();
    if (n < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) return false;
    int format = -1, channels = 0, blockAlign = 0, bits = 0;
    std::int64_t rate = 0, factFrames = -1, dataBytes = -1;
    // The condition guarantees a whole 8-byte chunk header, which also keeps n - body from
    // wrapping below zero.
    for (std::size_t at = 12; at + 8 <= n;) {
        const std::uint8_t* chunk = bytes.data() + at;
        const std::uint64_t size = Le32(chunk + 4);
        const std::size_t body = at + 8;
        const std::size_t present = static_cast<std::size_t>(std::min<std::uint64_t>(size, n - body));
        // The 16 bytes present cover every field read here; the sub-format lies at bytes 24 and 25
        // of the body, hence the separate test for 26.
        if (std::memcmp(chunk, "fmt ", 4) == 0 && present >= 16) {
            format = Le16(chunk + 8);
            channels = Le16(chunk + 10);
            rate = Le32(chunk + 12);
            blockAlign = Le16(chunk + 20);
            bits = Le16(chunk + 22);
            if (format == 0xFFFE && present >= 26) format = Le16(chunk + 32);  // the extensible form's sub-format
        } else if (std::memcmp(chunk, "fact", 4) == 0 && present >= 4) {
            factFrames = Le32(chunk + 8);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            dataBytes = static_cast<std::int64_t>(present);
            // The search ends at the sound data, so the format and fact chunks count only when
            // they come before it.
            break;
        }
        if (size > n - body) break;
        // A chunk at 36 with size 5 has its body at 44 and the next chunk at 44 + 5 + 1 = 50.
        at = body + static_cast<std::size_t>(size) + (size & 1);  // chunks are padded to even sizes
    }
    if (format < 0 || dataBytes < 0 || channels <= 0 || rate <= 0 || rate > 1'000'000) return false;
    std::int64_t frames = 0;
    const bool plain = format == 1 || format == 3 || format == 6 || format == 7;  // PCM, float, A-law, mu-law
    if (plain) {
        // Without a block size, 2 channels of 16 bits give 2 * ((16 + 7) / 8) = 4 bytes a frame,
        // so 400 data bytes are 100 frames.
        const int frameBytes = blockAlign > 0 ? blockAlign : channels * ((bits + 7) / 8);
        if (frameBytes <= 0) return false;
        frames = dataBytes / frameBytes;
    } else if (factFrames >= 0) {
        frames = factFrames;
    } else {
        return false;
    }
    *out = {static_cast<int>(rate), channels, frames};
    return true;
}

// The length of an Ogg stream is the granule position of its last page over the sample rate
// given in the first packet; no decoding needed.
bool ProbeOgg(const std::vector<std::uint8_t>& bytes, Format* out) {
    const std::size_t n = bytes.size();
    // Room for a 27-byte page header, one segment entry and a 19-byte first packet. It also keeps
    // the start of the backward scan below from wrapping.
    if (n < 28 + 19 || std::memcmp(bytes.data(), "OggS", 4) != 0) return false;
    const std::size_t segments = bytes[26];
    // The segment table has one byte per segment and sits between the page header and the first
    // packet.
    const std::size_t packet = 27 + segments;
    if (packet + 19 > n) return false;
    const std::uint8_t* p = bytes.data() + packet;
    int rate = 0, channels = 0;
    std::uint64_t skip = 0;
    if (std::memcmp(p, "\x01vorbis", 7) == 0 && packet + 16 <= n) {
        channels = p[11];
        rate = static_cast<int>(Le32(p + 12));
    } else if (std::memcmp(p, "OpusHead", 8) == 0) {
        channels = p[9];
        // Samples the decoder discards at the start, yet counted in the granules: a last granule
        // of 48312 with a skip of 312 leaves 48000 frames, one second.
        skip = p[10] | (p[11] << 8);
        rate = 48000;  // Opus granules count at 48 kHz whatever the input rate
    } else {
        return false;
    }
    if (rate <= 0 || channels <= 0) return false;
    // Starts at the last offset where a whole page header still fits, n - 27. Testing before the
    // decrement lets offset 0 be visited without the unsigned index wrapping inside the loop.
    for (std::size_t i = n - 27 + 1; i-- > 0;) {
        if (bytes[i] == 'O' && std::memcmp(&bytes[i], "OggS", 4) == 0 && bytes[i + 4] == 0) {
            const std::uint64_t granule = Le64(&bytes[i + 6]);
            if (granule == ~std::uint64_t{0}) continue;  // a page where no packet ends
            if (granule >= (std::uint64_t{1} << 63)) return false;  // no stream is that long
            *out = {rate, channels, static_cast<std::int64_t>(granule > skip ? granule - skip : 0)};
            return true;
        }
    }
    return false;
}

struct Cache {
    std::mutex mutex;
    // The transparent comparison lets a string_view be looked up without building a string.
    std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips;
};
Cache& TheCache() {
    static Cache cache;
    return cache;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromMemory(std::string name, std::vector<std::uint8_t> bytes) {
    Format format;
    if (!ProbeWav(bytes, &format) && !ProbeOgg(bytes, &format)) {
        Log::Warning("Audio: \"" + name + "\" is not a WAV or OGG sound");
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = std::move(name);
    clip->bytes_ = std::move(bytes);
    clip->frequency_ = format.frequency;
    clip->channels_ = format.channels;
    clip->frames_ = format.frames;
    // Both probes refuse a rate of zero or less, so this never divides by zero.
    clip->seconds_ = static_cast<double>(format.frames) / format.frequency;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::span<const float> samples, int channels,
                                                  int frequency) {
    if (channels <= 0 || frequency <= 0) {
        Log::Warning("Audio: cannot make \"" + name + "\" with " + std::to_string(channels) + " channels at " +
                     std::to_string(frequency) + " Hz");
        return nullptr;
    }
    // Each sample becomes two bytes. The count covers all channels together, since the samples are
    // interleaved.
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> wav;
    wav.reserve(44 + dataBytes);
    auto tag = [&](const char* t) { wav.insert(wav.end(), t, t + 4); };
    auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) wav.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto put16 = [&](std::uint16_t v) {
        wav.push_back(static_cast<std::uint8_t>(v));
        wav.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    tag("RIFF");
    // The RIFF size leaves out its own 8 bytes: the 44-byte header less 8 is 36.
    put32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(1);  // PCM
    put16(static_cast<std::uint16_t>(channels));
    put32(static_cast<std::uint32_t>(frequency));
    // Bytes per second, then bytes per frame: stereo at 44100 Hz gives 176400 and 4.
    put32(static_cast<std::uint32_t>(frequency * channels * 2));
    put16(static_cast<std::uint16_t>(channels * 2));
    put16(16);
    tag("data");
    put32(dataBytes);
    for (const float sample : samples) {
        // Clamping first keeps loud samples from wrapping round in 16 bits: 1.5 becomes 32767, -1
        // becomes -32767 and 0.5 rounds to 16384.
        const float v = std::clamp(sample, -1.f, 1.f);
        put16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(v * 32767.f))));
    }
    return FromMemory(std::move(name), std::move(wav));
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view path) {
    Cache& cache = TheCache();
    {
        // Held for the lookup only, so reading a file does not keep other threads from the cache.
        std::lock_guard lock(cache.mutex);
        if (auto it = cache.clips.find(path); it != cache.clips.end()) return it->second;
    }
    // A missing sound is not logged here: callers decide whether silence deserves a line.
    const auto file = Resources::Resolve(path, {".ogg", ".wav"});
    if (!file) return nullptr;
    std::ifstream in(*file, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        Log::Warning("Audio: cannot read " + file->string());
        return nullptr;
    }
    auto clip = FromMemory(file->stem().string(), std::move(bytes));
    if (!clip) return nullptr;
    std::lock_guard lock(cache.mutex);
    // The key is the path as requested, without the extension that was found. Failed loads
    // returned earlier and are not remembered, so a later call tries the file again.
    cache.clips.emplace(std::string(path), clip);
    return clip;
}

// Clips still held elsewhere live on through their shared pointers; the next Load of a path reads
// its file again.
void AudioClip::ClearCache() {
    std::lock_guard lock(TheCache().mutex);
    TheCache().clips.clear();
}

}  // namespace engine
