/*
 * Turns the program's arguments into an Options value in one left-to-right pass, then checks the
 * combinations that depend on more than one option. Parsing stops at the first bad argument and
 * reports it through the error text instead of throwing, so options read before it stay filled in
 * and error has to be looked at first. When an option is repeated, the last one wins. The help
 * text is built separately and has to be kept in step with the parser by hand.
 */
#include "app/juicejar/CommandLine.h"

#include <charconv>

namespace app {
namespace {

// from_chars takes no leading space or plus sign, reports overflow through ec, and leaves out
// unchanged on failure. Comparing ptr with end refuses trailing text: "12x" stops at the x and
// fails, and an empty text fails too.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the following argument as this option's value. Moving i on keeps the main loop
        // from reading that value as an option of its own.
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 >= args.size()) {
                r.error = a + " needs " + what;
                return nullptr;
            }
            return &args[++i];
        };
        if (a == "--headless") {
            r.options.headless = true;
        } else if (a == "--frames") {
            const std::string* v = value("a number of frames");
            if (!v) return r;
            // A typed -1 is refused, since that number is the default that means no frame limit.
            if (!ParseNumber(*v, r.options.frames) || r.options.frames < 0) {
                r.error = "--frames needs a non-negative number, not '" + *v + "'";
                return r;
            }
        } else if (a == "--seed") {
            const std::string* v = value("a number");
            if (!v) return r;
            // Parsed into a local so that the optional stays unset unless a seed was given, which
            // keeps an explicit 0 distinct from none. The unsigned type makes from_chars refuse a
            // minus sign.
            std::uint32_t s = 0;
            if (!ParseNumber(*v, s)) {
                r.error = "--seed needs a number from 0 to 4294967295, not '" + *v + "'";
                return r;
            }
            r.options.seed = s;
        } else if (a == "--data-dir") {
            const std::string* v = value("a folder");
            if (!v) return r;
            r.options.dataDir = *v;
        } else if (a == "--screenshot") {
            const std::string* v = value("a file name");
            if (!v) return r;
            if (v->empty()) {
                r.error = "--screenshot needs a file name";
                return r;
            }
            r.options.screenshot = *v;
        } else if (a == "--demo") {
            r.options.demo = true;
        } else if (a == "--autoplay") {
            r.options.autoplay = true;
        } else if (a == "--levels") {
            const std::string* v = value("a number of levels");
            if (!v) return r;
            if (!ParseNumber(*v, r.options.levels) || r.options.levels < 1) {
                r.error = "--levels needs a number of at least 1, not '" + *v + "'";
                return r;
            }
        } else if (a == "--window") {
            const std::string* v = value("a size WxH");
            if (!v) return r;
            const std::size_t x = v->find('x');
            int w = 0, h = 0;
            // The npos test must come first, because x + 1 would wrap to 0. "800x600" splits into
            // 800 and 600; "800x" and "800x600x2" fail on the second part.
            if (x == std::string::npos || !ParseNumber(v->substr(0, x), w) || !ParseNumber(v->substr(x + 1), h) ||
                w < 180 || h < 180 || w > 16384 || h > 16384) {
                r.error = "--window needs a size WxH from 180x180 to 16384x16384, not '" + *v + "'";
                return r;
            }
            r.options.window = std::make_pair(w, h);
        } else if (a == "--fullscreen") {
            r.options.fullscreen = true;
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a bad argument further along is still reported.
            r.options.help = true;
        } else if (a == "--version") {
            r.options.version = true;
        } else {
            r.error = "unknown option '" + a + "'";
            return r;
        }
    }
    // Checked after the loop so that the options may come in either order. Frames left at -1 pass;
    // only an explicit 0 is refused.
    if (!r.options.screenshot.empty() && r.options.frames == 0) {
        r.error = "--screenshot needs at least one frame";
    }
    // If both checks fail, this message replaces the one above.
    if (r.options.levels > 0 && !r.options.autoplay) {
        r.error = "--levels needs --autoplay";
    }
    return r;
}

// The 60 frames named for a screenshot are not filled in by the parser, which leaves frames at -1.
std::string Usage(const std::string& program) {
    return "usage: " + program +
           " [options]\n"
           "  --headless        no window and no audio device\n"
           "  --frames N        run N frames, then exit\n"
           "  --seed N          seed the random generator (reproducible play)\n"
           "  --data-dir DIR    folder for saved data (default: $XDG_DATA_HOME/juicejar)\n"
           "  --screenshot FILE write frame N (of --frames N, else 60; with --levels the last one)\n"
           "                    as a PNG, then exit\n"
           "  --autoplay        a scripted player plays the levels (taps on groups, bombs and props)\n"
           "  --levels N        with --autoplay: pass N levels from level 1, print\n"
           "                    'autoplay: passed N levels in F frames' and exit (non-zero after\n"
           "                    any error line); headless, it runs until done unless --frames is given\n"
           "  --window WxH      open the window at this size (else the size it had last time)\n"
           "  --fullscreen      start fullscreen (F11 or Alt+Enter switches)\n"
           "  --demo            the engine demo scene instead of the game\n"
           "  --version         print the version and exit\n"
           "  --help            print this text and exit\n";
}

}  // namespace app
