#pragma once
// A sound: WAV or OGG (Vorbis or Opus) bytes with their length and format, loaded by resource
// path ("audio/se/fruitDie" finds fruitDie.ogg or fruitDie.wav). A missing or unreadable sound is
// an empty result with a log line. The mixer decodes a clip the first time it plays it.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip {
public:
    // Loaded clips are kept by path, as resources are; ClearCache() forgets them.
    static std::shared_ptr<AudioClip> Load(std::string_view path);
    static void ClearCache();
    // A clip from the bytes of a WAV or OGG file (a download, a generated sound).
    static std::shared_ptr<AudioClip> FromMemory(std::string name, std::vector<std::uint8_t> bytes);
    // A clip from samples in -1..1, interleaved when channels > 1 (written as 16-bit PCM).
    static std::shared_ptr<AudioClip> FromSamples(std::string name, std::span<const float> samples, int channels,
                                                  int frequency);

    const std::string& name() const { return name_; }
    float length() const { return static_cast<float>(seconds_); }
    double lengthSeconds() const { return seconds_; }
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    std::int64_t samples() const { return frames_; }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

    // Decoded form kept by the audio backend that made it (tagged with that backend's generation).
    struct Decoded {
        std::uint64_t generation = 0;
        std::shared_ptr<void> data;
    };
    Decoded& decoded() const { return decoded_; }

private:
    AudioClip() = default;
    std::string name_;
    std::vector<std::uint8_t> bytes_;
    double seconds_ = 0;
    int frequency_ = 0;
    int channels_ = 0;
    std::int64_t frames_ = 0;
    mutable Decoded decoded_;
};

}  // namespace engine
