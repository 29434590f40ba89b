// The synthesised sounds: every name the game plays exists, is sane PCM and never clips.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <fstream>
#include <vector>

#include "engine/core/Resources.h"

namespace {

struct Wav {
    int rate = 0;
    std::vector<std::int16_t> samples;
    double seconds() const { return rate ? static_cast<double>(samples.size()) / rate : 0; }
};

bool ReadWav(const std::filesystem::path& p, Wav& out) {
    std::ifstream in(p, std::ios::binary);
    char hdr[44];
    if (!in.read(hdr, 44)) return false;
    if (std::string(hdr, 4) != "RIFF" || std::string(hdr + 8, 4) != "WAVE") return false;
    std::uint32_t rate, bytes;
    std::uint16_t channels, bits;
    std::memcpy(&channels, hdr + 22, 2);
    std::memcpy(&rate, hdr + 24, 4);
    std::memcpy(&bits, hdr + 34, 2);
    std::memcpy(&bytes, hdr + 40, 4);
    if (channels != 1 || bits != 16) return false;
    out.rate = static_cast<int>(rate);
    out.samples.resize(bytes / 2);
    return static_cast<bool>(in.read(reinterpret_cast<char*>(out.samples.data()), bytes));
}

// A synthesised sound's exact samples: shipped as WAV, or kept by the build beside the Ogg made
// from it.
std::optional<std::filesystem::path> SynthesisedWav(const std::string& rel) {
    auto path = engine::Resources::Resolve("audio/" + rel, {".wav"});
#ifdef JJ_SOUND_SRC
    if (const auto kept = std::filesystem::path(JJ_SOUND_SRC) / (rel + ".wav"); !path && std::filesystem::exists(kept)) {
        path = kept;
    }
#endif
    return path;
}

double PeakDb(const Wav& w) {
    int peak = 0;
    for (auto s : w.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return 20 * std::log10(std::max(1, peak) / 32767.0);
}

TEST(SoundAssets, EveryEffectExistsWithHeadroom) {
    const char* names[] = {"click", "bombCross", "bombLine", "fruitDie", "juiceUp", "overHeart", "overLight",
                           "lightFly", "passLv", "popUp", "propBombCircle", "propBombCircleBomb", "propKnife",
                           "propPosition", "propRainbow", "starOk", "synthesisBomb", "CoinFly", "fragmenttation"};
    for (const char* name : names) {
        EXPECT_TRUE(engine::Resources::Resolve(std::string("audio/se/") + name, {".ogg", ".wav"})) << name << " not shipped";
        auto path = SynthesisedWav(std::string("se/") + name);
        ASSERT_TRUE(path) << name;
        Wav w;
        ASSERT_TRUE(ReadWav(*path, w)) << name;
        EXPECT_GT(w.seconds(), 0.04) << name;
        EXPECT_LT(w.seconds(), 2.0) << name;
        // Loud enough to hear, with room for many at once.
        EXPECT_LT(PeakDb(w), -5.0) << name;
        EXPECT_GT(PeakDb(w), -12.0) << name;
        // Starts and ends quietly: no clicks.
        EXPECT_LT(std::abs(w.samples.front()), 2000) << name;
        EXPECT_LT(std::abs(w.samples.back()), 200) << name;
    }
}

TEST(SoundAssets, MusicLoopsSeamlessly) {
    auto path = SynthesisedWav("bgm/bg");
    ASSERT_TRUE(path);
    Wav w;
    ASSERT_TRUE(ReadWav(*path, w));
    EXPECT_GE(w.seconds(), 20.0);
    EXPECT_LE(w.seconds(), 40.0);
    // The step from the last sample back to the first is no bigger than a normal step inside.
    int maxStep = 0;
    for (std::size_t i = 1; i < w.samples.size(); ++i)
        maxStep = std::max(maxStep, std::abs(w.samples[i] - w.samples[i - 1]));
    EXPECT_LE(std::abs(w.samples.front() - w.samples.back()), maxStep);
}

}  // namespace
