#pragma once
// The game executable's command line.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    long frames = -1;  // -1: run until the window closes
    std::optional<std::uint32_t> seed;
    std::string dataDir;
    std::string screenshot;  // PNG of the last frame run (frame N of --frames N)
    bool demo = false;       // the engine demo scene instead of the game
    bool autoplay = false;   // a scripted player plays the levels
    int levels = 0;          // with autoplay: pass this many levels, report and exit (0: play on)
    std::optional<std::pair<int, int>> window;  // --window WxH
    bool fullscreen = false;
    bool help = false;
    bool version = false;
};

struct ParseResult {
    Options options;
    std::string error;  // non-empty: bad command line
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string Usage(const std::string& program);

}  // namespace app
