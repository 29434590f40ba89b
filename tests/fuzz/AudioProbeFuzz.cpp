// libFuzzer target for the WAV and Ogg length probes (preset "fuzz").
// Input: byte 0 picks a container head (none, RIFF/WAVE, an Ogg Vorbis page, an Ogg Opus page)
// put before the rest, so most inputs reach the chunk and page walks. Besides not crashing, it
// checks that an accepted sound has a sane format and a finite length that is not negative.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace {
void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

std::vector<std::uint8_t> OggHead(const char* packet, std::size_t length) {
    std::vector<std::uint8_t> page(27 + 1, 0);
    std::memcpy(page.data(), "OggS", 4);
    page[5] = 2;  // first page of the stream
    page[26] = 1;
    page[27] = static_cast<std::uint8_t>(length);
    page.insert(page.end(), packet, packet + length);
    return page;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    std::vector<std::uint8_t> bytes;
    switch (data[0] % 4) {
        case 1: {
            const char head[] = "RIFF\0\0\0\0WAVE";
            bytes.assign(head, head + 12);
            break;
        }
        case 2: {
            // Vorbis identification: version 0, 2 channels, 44100 Hz.
            const char id[] = "\x01vorbis\0\0\0\0\x02\x44\xac\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\x01";
            bytes = OggHead(id, 30);
            break;
        }
        case 3: {
            const char id[] = "OpusHead\x01\x02\x38\x01\x80\xbb\0\0\0\0\0";
            bytes = OggHead(id, 19);
            break;
        }
        default: break;
    }
    bytes.insert(bytes.end(), data + 1, data + size);
    const auto clip = engine::AudioClip::FromMemory("fuzz", std::move(bytes));
    if (!clip) return 0;
    Check(clip->frequency() > 0 && clip->channels() > 0, "an accepted sound has a format");
    Check(clip->samples() >= 0, "no negative length");
    Check(std::isfinite(clip->lengthSeconds()) && clip->lengthSeconds() >= 0, "a finite length");
    return 0;
}
