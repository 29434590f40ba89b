// Makes the game's sound effects and music from scratch: juicejar-synth <output assets folder>.
// Writes audio/se/<name>.wav and audio/bgm/bg.wav (16-bit mono PCM). Deterministic: the same
// program always writes the same files.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// Renders sounds by adding simple voices into mono float buffers and saving the results as WAV
// files. Make allocates silence, then Glide, Bell and NoiseSweep mix into it with +=, and
// Normalize sets the final peak, so amp arguments matter only relative to each other within one
// sound. Where Fade is used, it comes after Normalize. Effects returns a map of recipes that main
// runs one at a time, while Music builds its loop with its own inline oscillators. Times are in
// seconds and become sample indices through kRate.
constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;
using Buffer = std::vector<float>;

// Small deterministic noise source (xorshift).
struct Noise {
    // Must never be zero: xorshift maps zero to itself, and Next would then return -1 for ever.
    std::uint32_t s = 0x9E3779B9u;
    float Next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        // Dividing the 32-bit state by 2^31 gives 0 to 2, and subtracting 1 centres it on zero.
        return static_cast<float>(s) / 2147483648.f - 1.f;
    }
};

// The sample count is truncated, so 0.5 s gives 11025 samples.
Buffer Make(double seconds) { return Buffer(static_cast<std::size_t>(seconds * kRate), 0.f); }
double T(std::size_t i) { return static_cast<double>(i) / kRate; }

// Exponential decay envelope with a short attack, so nothing starts with a click.
double Env(double t, double attack, double decay) {
    if (t < attack) return t / attack;
    // Both branches give 1 at t == attack, so the curve has no step. decay is the time to fall to
    // about 37%: with attack 0.01 and decay 0.05, the level at 0.06 s is 0.37.
    return std::exp(-(t - attack) / decay);
}

// A tone whose frequency glides from f0 to f1 over the buffer (phase-continuous).
void Glide(Buffer& b, double start, double len, double f0, double f1, double amp, double attack, double decay,
           double harmonics = 0.0) {
    double phase = 0;
    const std::size_t s0 = static_cast<std::size_t>(start * kRate);
    const std::size_t n = static_cast<std::size_t>(len * kRate);
    // The second test clips a voice that would run past the end of the buffer instead of growing
    // it.
    for (std::size_t i = 0; i < n && s0 + i < b.size(); ++i) {
        const double t = T(i);
        const double f = f0 + (f1 - f0) * (t / len);
        // Summing per-sample steps keeps the wave continuous while f changes; sin(2 * kPi * f * t)
        // with a moving f would sweep to the wrong pitch.
        phase += 2 * kPi * f / kRate;
        // harmonics scales the second and third harmonics together: 0.2 adds them at 0.1 and 0.05
        // of the fundamental.
        double v = std::sin(phase) + harmonics * std::sin(2 * phase) * 0.5 + harmonics * std::sin(3 * phase) * 0.25;
        b[s0 + i] += static_cast<float>(amp * Env(t, attack, decay) * v);
    }
}

// A bell: inharmonic partials decaying at different rates.
void Bell(Buffer& b, double start, double freq, double amp, double decay) {
    const double ratios[] = {1.0, 2.0, 2.76, 4.07, 5.4};
    const double gains[] = {1.0, 0.45, 0.35, 0.15, 0.1};
    const std::size_t s0 = static_cast<std::size_t>(start * kRate);
    // There is no length argument: a bell rings until the buffer ends, so the size given to Make
    // decides where its tail is cut.
    for (std::size_t i = s0; i < b.size(); ++i) {
        const double t = T(i - s0);
        double v = 0;
        // Partial k dies (1 + k) times as fast as the fundamental, so the strike is bright and the
        // tail is close to a pure tone.
        for (int k = 0; k < 5; ++k) v += gains[k] * std::sin(2 * kPi * freq * ratios[k] * t) * std::exp(-t * (1 + k) / decay);
        b[i] += static_cast<float>(amp * v * std::min(1.0, t / 0.003));
    }
}

// Noise through a resonant band-pass whose centre glides from c0 to c1.
void NoiseSweep(Buffer& b, double start, double len, double c0, double c1, double q, double amp, double attack,
                double decay, std::uint32_t seed) {
    Noise n;
    // Mixing the seed into the default state gives each seed its own repeatable noise. A seed
    // equal to that default would leave the state at zero.
    n.s ^= seed;
    double low = 0, band = 0;
    const std::size_t s0 = static_cast<std::size_t>(start * kRate);
    const std::size_t count = static_cast<std::size_t>(len * kRate);
    for (std::size_t i = 0; i < count && s0 + i < b.size(); ++i) {
        const double t = T(i);
        const double c = c0 + (c1 - c0) * (t / len);
        // The centre is capped at a quarter of the rate, 5512.5 Hz, which limits f to about 1.414.
        // Sweeps written to go higher flatten out there.
        const double f = 2 * std::sin(kPi * std::min(c, kRate / 4.0) / kRate);
        const double x = n.Next();
        // State-variable filter; the order matters, as high uses the new low but the old band. It
        // stays stable while f * f + 2 * f / q is below 4, so a high centre needs a larger q: at
        // the cap, q must exceed about 1.41.
        low += f * band;
        const double high = x - low - band / q;
        band += f * high;
        b[s0 + i] += static_cast<float>(amp * Env(t, attack, decay) * band);
    }
}

void Normalize(Buffer& b, float peak) {
    float m = 0;
    for (float v : b) m = std::max(m, std::fabs(v));
    // A silent buffer has no peak to scale from, and going on would divide by zero.
    if (m <= 0) return;
    for (float& v : b) v *= peak / m;
}

// Short fades at both ends so a sound never starts or stops with a click.
void Fade(Buffer& b, double in = 0.002, double out = 0.02) {
    const std::size_t ni = std::min(b.size(), static_cast<std::size_t>(in * kRate));
    const std::size_t no = std::min(b.size(), static_cast<std::size_t>(out * kRate));
    // The first sample becomes exactly 0, as does the last one below. If the fade rounds down to
    // no samples, the loop is skipped and nothing is divided by zero.
    for (std::size_t i = 0; i < ni; ++i) b[i] *= static_cast<float>(i) / ni;
    for (std::size_t i = 0; i < no; ++i) b[b.size() - 1 - i] *= static_cast<float>(i) / no;
}

bool WriteWav(const std::filesystem::path& path, const Buffer& b) {
    std::FILE* f = std::fopen(path.string().c_str(), "wb");
    if (!f) return false;
    // Values go out in the machine's own byte order, while RIFF expects little-endian, so this
    // relies on a little-endian host.
    auto u32 = [&](std::uint32_t v) { std::fwrite(&v, 4, 1, f); };
    auto u16 = [&](std::uint16_t v) { std::fwrite(&v, 2, 1, f); };
    const std::uint32_t bytes = static_cast<std::uint32_t>(b.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    // The RIFF size leaves out its own first 8 bytes: 44 bytes of header less 8 is 36, plus the
    // samples.
    u32(36 + bytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    u32(16);
    // Format 1 is PCM, followed by one channel. The byte rate, the 2-byte frame and the 16 bits
    // below must change along with the channel count or sample width.
    u16(1);
    u16(1);
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    std::fwrite("data", 1, 4, f);
    u32(bytes);
    for (float v : b) {
        // Clamping comes first because a value outside the 16-bit range would not survive the
        // cast. Scaling by 32767 keeps both extremes symmetric.
        const auto s = static_cast<std::int16_t>(std::lround(std::clamp(v, -1.f, 1.f) * 32767.f));
        std::fwrite(&s, 2, 1, f);
    }
    // Closing flushes buffered samples, so a failure at that point is reported too.
    return std::fclose(f) == 0;
}

// Equal temperament: 12 semitones double the frequency, so Note(3) is C5 at about 523 Hz and
// Note(-9) is C4 at about 262 Hz.
double Note(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

// Effects peak at about -8 dBFS, bombs a little higher, so no effect towers over the music.
std::map<std::string, std::function<Buffer()>> Effects() {
    // The keys become file names in main, so respelling one renames the output file.
    std::map<std::string, std::function<Buffer()>> fx;
    fx["click"] = [] {
        Buffer b = Make(0.06);
        // No Fade is needed at the end: with a 12 ms decay, the tone is below 1% of its peak when
        // the buffer stops.
        Glide(b, 0, 0.06, 1800, 1400, 1.0, 0.001, 0.012);
        NoiseSweep(b, 0, 0.02, 4000, 3000, 2, 0.3, 0.0005, 0.004, 1);
        Normalize(b, 0.35f);
        return b;
    };
    fx["fruitDie"] = [] {  // a soft pop with a wet plop under it
        Buffer b = Make(0.18);
        Glide(b, 0, 0.18, 720, 210, 1.0, 0.002, 0.045, 0.2);
        NoiseSweep(b, 0, 0.05, 2500, 900, 3, 0.5, 0.001, 0.012, 2);
        Normalize(b, 0.38f);
        Fade(b);
        return b;
    };
    fx["juiceUp"] = [] {  // two glugs rising
        Buffer b = Make(0.32);
        Glide(b, 0.00, 0.14, 230, 420, 1.0, 0.01, 0.05, 0.3);
        // Starts at 0.12 s, before the first glug ends at 0.14 s, so the two run together.
        Glide(b, 0.12, 0.18, 300, 560, 0.9, 0.01, 0.06, 0.3);
        Normalize(b, 0.36f);
        Fade(b);
        return b;
    };
    auto bomb = [](double len, double fizz, double thud, std::uint32_t seed) {
        Buffer b = Make(len);
        NoiseSweep(b, 0, fizz, 6000, 1500, 1.5, 0.8, 0.005, fizz / 2.5, seed);
        // The thud enters at 60% of the fizz so they overlap. For bombLine that is 0.096 s, with
        // the pitch falling from 95 to about 43 Hz.
        Glide(b, fizz * 0.6, len - fizz * 0.6, thud, thud * 0.45, 1.0, 0.004, 0.12, 0.4);
        // The shifted seed keeps this rumble from replaying the fizz's noise.
        NoiseSweep(b, fizz * 0.6, len - fizz * 0.6, 900, 120, 0.8, 0.9, 0.003, 0.09, seed + 7);
        Normalize(b, 0.5f);
        Fade(b, 0.002, 0.05);
        return b;
    };
    // bomb is captured by copy because these functions are called after Effects has returned and
    // its locals are gone.
    fx["bombLine"] = [bomb] { return bomb(0.5, 0.16, 95, 3); };
    fx["bombCross"] = [bomb] { return bomb(0.65, 0.2, 80, 4); };
    fx["propBombCircleBomb"] = [bomb] { return bomb(0.85, 0.12, 62, 5); };
    fx["propBombCircle"] = [] {  // a fuse catching
        Buffer b = Make(0.45);
        // The filter cap stops this rise at 5512.5 Hz, about two thirds of the way through.
        NoiseSweep(b, 0, 0.45, 2500, 7000, 4, 1.0, 0.05, 0.3, 6);
        Glide(b, 0, 0.45, 500, 900, 0.2, 0.05, 0.3);
        Normalize(b, 0.36f);
        Fade(b);
        return b;
    };
    fx["propKnife"] = [] {  // a whoosh
        Buffer b = Make(0.4);
        NoiseSweep(b, 0, 0.4, 500, 4500, 6, 1.0, 0.12, 0.1, 8);
        Normalize(b, 0.4f);
        Fade(b);
        return b;
    };
    fx["propRainbow"] = [] {  // a sparkle up the major scale
        Buffer b = Make(0.9);
        const int steps[] = {3, 7, 10, 15, 19, 22, 27};
        for (int i = 0; i < 7; ++i) Bell(b, i * 0.06, Note(steps[i] + 12), 0.5, 0.25);
        Normalize(b, 0.34f);
        Fade(b, 0.002, 0.1);
        return b;
    };
    fx["propPosition"] = [] {  // shuffling ticks that settle on a tone
        Buffer b = Make(0.55);
        // Start centres step from 3500 down to 2500 Hz while each tick glides to 3000, so early
        // ticks fall and late ones rise. The changing seed makes the ticks differ.
        for (int i = 0; i < 6; ++i) NoiseSweep(b, i * 0.05, 0.03, 3500 - i * 200, 3000, 5, 0.6, 0.001, 0.008, 20 + i);
        Glide(b, 0.3, 0.25, Note(3), Note(10), 0.7, 0.01, 0.09);
        Normalize(b, 0.34f);
        Fade(b);
        return b;
    };
    fx["starOk"] = [] {
        Buffer b = Make(0.9);
        Bell(b, 0, Note(19), 0.8, 0.35);
        Bell(b, 0.05, Note(26), 0.4, 0.3);
        Normalize(b, 0.36f);
        Fade(b, 0.002, 0.1);
        return b;
    };
    fx["overHeart"] = [] {  // the level passed chime: an arpeggio that rings out
        Buffer b = Make(1.8);
        const int steps[] = {3, 7, 10, 15, 19};
        for (int i = 0; i < 5; ++i) Bell(b, i * 0.11, Note(steps[i]), 0.55, 0.6);
        Bell(b, 0.6, Note(15), 0.4, 0.9);
        Normalize(b, 0.4f);
        Fade(b, 0.002, 0.2);
        return b;
    };
    fx["overLight"] = [] {
        Buffer b = Make(0.45);
        Bell(b, 0, Note(22), 0.7, 0.18);
        Normalize(b, 0.3f);
        Fade(b, 0.002, 0.08);
        return b;
    };
    fx["lightFly"] = [] {
        Buffer b = Make(0.45);
        NoiseSweep(b, 0, 0.45, 1500, 6000, 8, 0.6, 0.15, 0.2, 9);
        Glide(b, 0, 0.45, Note(10), Note(22), 0.3, 0.1, 0.25);
        Normalize(b, 0.3f);
        Fade(b);
        return b;
    };
    fx["passLv"] = [] {
        Buffer b = Make(1.4);
        const int steps[] = {3, 7, 10, 15};
        // Equal start and end frequencies turn Glide into a steady note. Notes last 0.5 s but
        // start 0.15 s apart, so they pile up into a chord.
        for (int i = 0; i < 4; ++i) Glide(b, i * 0.15, 0.5, Note(steps[i]), Note(steps[i]), 0.6, 0.01, 0.2, 0.5);
        Bell(b, 0.6, Note(15), 0.5, 0.5);
        Normalize(b, 0.4f);
        Fade(b, 0.002, 0.15);
        return b;
    };
    fx["popUp"] = [] {
        Buffer b = Make(0.2);
        Glide(b, 0, 0.2, 320, 760, 1.0, 0.005, 0.06);
        Normalize(b, 0.34f);
        Fade(b);
        return b;
    };
    fx["synthesisBomb"] = [] {
        Buffer b = Make(0.6);
        Glide(b, 0, 0.35, 200, 900, 0.8, 0.02, 0.2, 0.3);
        Bell(b, 0.3, Note(22), 0.5, 0.15);
        NoiseSweep(b, 0, 0.35, 1000, 5000, 5, 0.4, 0.05, 0.15, 10);
        Normalize(b, 0.38f);
        Fade(b, 0.002, 0.06);
        return b;
    };
    fx["CoinFly"] = [] {
        Buffer b = Make(0.4);
        Bell(b, 0, Note(27), 0.6, 0.12);
        Bell(b, 0.07, Note(34), 0.5, 0.12);
        Normalize(b, 0.3f);
        Fade(b, 0.002, 0.05);
        return b;
    };
    fx["fragmenttation"] = [] {  // ice cracking: bright snaps over a short crunch
        Buffer b = Make(0.35);
        NoiseSweep(b, 0, 0.35, 5000, 2500, 1.2, 0.7, 0.001, 0.06, 11);
        // Both centres lie above the filter cap, so these snaps stay at 5512.5 Hz instead of
        // gliding.
        for (int i = 0; i < 5; ++i) NoiseSweep(b, 0.02 + i * 0.045, 0.02, 7000, 6000, 6, 0.8, 0.0005, 0.004, 30 + i);
        Glide(b, 0, 0.12, 1900, 1300, 0.3, 0.001, 0.02);
        Normalize(b, 0.38f);
        Fade(b);
        return b;
    };
    return fx;
}

// The background tune: a calm loop at 100 BPM, 16 bars (38.4 s) over I-vi-IV-V in C major, with a
// soft pad, a plucked pentatonic melody, a round bass and a light shaker. The tails of the last bar
// wrap round to the start so the loop is seamless.
Buffer Music() {
    const double beat = 60.0 / 100.0;
    const int bars = 16;
    const double len = bars * 4 * beat;
    Buffer b = Make(len);
    const std::size_t n = b.size();
    // The modulo folds samples past the end back to the start. With the present lengths, just the
    // last bar's pad needs it: it starts at 36 s and ends at 39.2 s, reaching 0.8 s into the loop.
    auto addWrapped = [&](std::size_t i, double v) { b[i % n] += static_cast<float>(v); };

    // Chords as semitones from A4: C, Am, F, G (root-position triads, one octave down).
    const int chords[4][3] = {{-9, -5, -2}, {-12, -9, -5}, {-16, -12, -9}, {-14, -10, -7}};
    // Bass notes in the same chord order, about 65, 55, 87 and 98 Hz; both tables are indexed by
    // c.
    const int roots[4] = {-33, -36, -28, -26};
    for (int bar = 0; bar < bars; ++bar) {
        const int c = bar % 4;
        const double t0 = bar * 4 * beat;
        // Pad: three detuned sines per note swelling over the bar.
        for (int k = 0; k < 3; ++k) {
            const double f = Note(chords[c][k]);
            const std::size_t s0 = static_cast<std::size_t>(t0 * kRate);
            const std::size_t count = static_cast<std::size_t>((4 * beat + 0.8) * kRate);
            for (std::size_t i = 0; i < count; ++i) {
                const double t = T(i);
                // Rises over one beat, holds to the end of the bar, then decays during the extra
                // 0.8 s, crossfading with the next chord's rise.
                const double env = std::min(1.0, t / 0.6) * std::exp(-std::max(0.0, t - 4 * beat) / 0.3);
                // Slight detuning of 0.3% either way makes the sines drift in and out of phase, a
                // slow beating of under 1 Hz at C4.
                const double v = std::sin(2 * kPi * f * t) + 0.5 * std::sin(2 * kPi * f * 1.003 * t) +
                                 0.5 * std::sin(2 * kPi * f * 0.997 * t);
                addWrapped(s0 + i, 0.05 * env * v);
            }
        }
        // Bass on beats 1 and 3.
        for (int h = 0; h < 2; ++h) {
            const double f = Note(roots[c]);
            const std::size_t s0 = static_cast<std::size_t>((t0 + h * 2 * beat) * kRate);
            // A note lasts 0.96 s and the next starts 1.2 s after it, so bass notes never overlap.
            const std::size_t count = static_cast<std::size_t>(1.6 * beat * kRate);
            for (std::size_t i = 0; i < count; ++i) {
                const double t = T(i);
                const double v = std::sin(2 * kPi * f * t) + 0.3 * std::sin(4 * kPi * f * t);
                addWrapped(s0 + i, 0.16 * Env(t, 0.01, 0.35) * v);
            }
        }
    }
    // Melody: C major pentatonic, a fixed phrase per chord so the tune is the same every run.
    const int penta[] = {3, 5, 7, 10, 12, 15, 17, 19};
    // One row per bar, eight half-beat slots per row. An entry is an index into penta, so it must
    // stay between 0 and 7, or be -1 for a rest: 2 picks 7 semitones, E5.
    const int phrase[16][8] = {
        {2, -1, 3, 4, -1, 3, 2, -1}, {0, -1, 2, -1, 1, 0, -1, -1}, {3, -1, 4, 5, -1, 4, 3, -1}, {4, -1, 3, 1, -1, 2, -1, -1},
        {2, 3, 4, -1, 5, -1, 4, -1}, {2, -1, 1, -1, 0, 1, -1, -1}, {0, -1, 2, 3, -1, 5, -1, 4}, {3, -1, 1, -1, 2, -1, -1, -1},
        {4, -1, 5, 6, -1, 5, 4, -1}, {2, -1, 4, -1, 3, 2, -1, -1}, {5, -1, 6, 7, -1, 6, 5, -1}, {4, -1, 2, 3, -1, 1, -1, -1},
        {2, 3, 2, -1, 0, -1, 2, -1}, {1, -1, 0, -1, 2, 1, -1, -1}, {0, -1, 1, 2, -1, 3, -1, 2}, {1, -1, 0, -1, -1, -1, -1, -1}};
    for (int bar = 0; bar < bars; ++bar) {
        for (int e = 0; e < 8; ++e) {
            const int idx = phrase[bar][e];
            if (idx < 0) continue;
            const double f = Note(penta[idx]);
            const std::size_t s0 = static_cast<std::size_t>((bar * 4 + e * 0.5) * beat * kRate);
            const std::size_t count = static_cast<std::size_t>(1.2 * kRate);
            for (std::size_t i = 0; i < count; ++i) {
                const double t = T(i);
                // The octave above fades within about 0.1 s, which gives the plucked start.
                const double v = std::sin(2 * kPi * f * t) + 0.25 * std::sin(4 * kPi * f * t) * std::exp(-t / 0.1);
                addWrapped(s0 + i, 0.11 * Env(t, 0.004, 0.28) * v);
            }
        }
    }
    // Shaker on the off-beats, very quiet.
    Noise noise;
    // q counts half beats and the odd ones are played. One Noise runs through all the hits, so
    // they differ from each other but repeat on every run.
    for (int q = 0; q < bars * 8; ++q) {
        if (q % 2 == 0) continue;
        const std::size_t s0 = static_cast<std::size_t>(q * 0.5 * beat * kRate);
        double hp = 0, prev = 0;
        for (std::size_t i = 0; i < static_cast<std::size_t>(0.06 * kRate); ++i) {
            const double x = noise.Next();
            // One-pole high-pass: it passes changes between samples and lets steady levels die
            // away, leaving a thin hiss.
            hp = 0.85 * (hp + x - prev);
            prev = x;
            addWrapped(s0 + i, 0.025 * Env(T(i), 0.003, 0.018) * hp);
        }
    }
    // No Fade here: silencing both ends would put an audible gap at the loop point.
    Normalize(b, 0.42f);
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output assets folder>\n", argv[0]);
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path root(argv[1]);
    std::error_code ec;
    // Passing ec stops these calls from throwing on a file system error. A folder that could not
    // be made shows up below as files that fail to open.
    fs::create_directories(root / "audio" / "se", ec);
    fs::create_directories(root / "audio" / "bgm", ec);
    int failures = 0;
    for (auto& [name, make] : Effects()) {
        // A failed file is counted and the rest are still attempted; any failure makes the exit
        // code 1, while wrong usage gives 2.
        if (!WriteWav(root / "audio" / "se" / (name + ".wav"), make())) ++failures;
    }
    if (!WriteWav(root / "audio" / "bgm" / "bg.wav", Music())) ++failures;
    if (failures) std::fprintf(stderr, "juicejar-synth: %d files could not be written under %s\n", failures, argv[1]);
    return failures ? 1 : 0;
}
