#pragma once
// One scripted run of the game scene "UIGame" as the benchmarks and tests play it: from a clean
// process state and an empty save folder, with the random generator seeded, the scripted player
// moving every `interval` seconds, for `frames` fixed frames of 1/60 s. Every run starts the same
// way whatever ran before it in the process, so two runs differ only where their settings do.
#include <cstdint>
#include <functional>
#include <string>

namespace content {

class AutoPlayer;

struct ScriptedPlaySettings {
    std::uint32_t seed = 2026;
    int frames = 10'000;
    float interval = 0.5f;
    // Draws every frame into the null backend (the work of a real frame without a window).
    bool drawn = false;
};

struct ScriptedPlayResult {
    // The player's fingerprint line after the last frame.
    std::string fingerprint;
    int taps = 0;
    // Level passed popups seen.
    int levelsPassed = 0;
    // Process CPU time spent in the frames.
    double cpuSeconds = 0;
    // Why the run was not played (empty when it was); said in an error line too.
    std::string error;
    // Error lines logged while it played: a run that logged any measured a broken game.
    int errorLines = 0;
};

// Why the game's data or its built art is not where this process looks for them (a program
// copied away from the build tree finds neither beside itself); empty when both are there.
// Without them the game loads placeholders (the undrawn game too) and a run measures nothing it
// claims.
std::string MissingGameAssets();

// CPU time (user and system, every thread) used so far by this process, or by the children it
// has waited for: the clock cpuSeconds is read on.
enum class CpuOf { Process, Children };
double CpuSeconds(CpuOf of = CpuOf::Process);

// afterFrame, when given, is called after every frame, inside the timed stretch. The process
// state is reset again at the end. Without the game's assets nothing is played: the result
// carries the reason.
ScriptedPlayResult PlayScripted(const ScriptedPlaySettings& settings,
                                const std::function<void(const AutoPlayer&)>& afterFrame = {});

}  // namespace content
