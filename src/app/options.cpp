// The command line: one branch per option, each value checked where it is read.
#include "app/options.h"

#include <vector>

namespace app {
namespace {
// Plain decimal digits only: no sign, no spaces, nothing after.
bool ParseInt(const std::string& text, long lo, long hi, long& out) {
    // Twelve digits at most, so the sum below cannot overflow a 64-bit long; the range test comes
    // after. Leading zeros count towards the twelve.
    if (text.empty() || text.size() > 12) return false;
    long v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        // For 540 v goes 5, 54, 540.
        v = v * 10 + (c - '0');
    }
    // out is written only on success, so a refused text leaves the caller's value alone.
    if (v < lo || v > hi) return false;
    out = v;
    return true;
}
}  // namespace

// Kept by hand beside ParseOptions: a new option, or a changed default such as 540x960, has to be
// entered here as well.
std::string HelpText() {
    return "Usage: pawlinko [options]\n"
           "Pair matching animal tiles joined by a line with at most two turns.\n"
           "\n"
           "  --help                 show this text and exit\n"
           "  --version              show the version and exit\n"
           "  --headless             run without a window (silent, nothing drawn unless --screenshot)\n"
           "  --demo                 let the built-in bot play levels (level by level on the console)\n"
           "  --demo-shots DIR       with --demo, save a screenshot of each page to DIR (default:\n"
           "                         demo-shots in the data folder)\n"
           "  --verbose              show information lines on the console too (always in pawlinko.log)\n"
           "  --frames N             run N frames, then exit\n"
           "  --screenshot FILE      write the last frame to FILE as PNG (with --frames)\n"
           "  --windowed             play in a window (the default)\n"
           "  --fullscreen           play full screen\n"
           "  --size WxH             window size in pixels (default 540x960)\n"
           "  --seed N               seed the random generator (repeatable runs)\n"
           "  --data-dir DIR         keep progress and settings in DIR\n"
           "  --catalogue FILE       play the missions of another catalogue file\n"
           "  --offline              behave as if the network were down\n"
           "  --remote-config URL    fetch the remote settings from URL (http or https)\n"
           "  --ads house|off|fail   house ads (default), no ad ever fills, or every ad load fails\n"
           "  --trace FILE           for tests: keep the page, level and tap targets in FILE (JSON)\n";
}

// Reads the arguments from left to right and stops at the first error, since each break leaves the
// loop. The options read up to then stay in the result, so callers must test error before using
// them. A repeated option overwrites its earlier value.
ParseResult ParseOptions(int argc, const char* const* argv) {
    ParseResult result;
    Options& o = result.options;
    std::vector<std::string> args(argv + 1, argv + argc);
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument whatever it looks like: --trace --demo makes --demo the file
        // name. Moving i does not disturb a, which still refers to the option itself and so names
        // it correctly in the messages.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                result.error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        // A file or folder: an empty name would quietly mean the default one.
        auto name = [&](std::string& out, const char* what) {
            if (!value(out)) return false;
            if (!out.empty()) return true;
            result.error = a + " needs " + what + ", not an empty text";
            return false;
        };
        std::string v;
        long n = 0;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--demo") {
            o.demo = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--demo-shots") {
            if (!name(o.demoShots, "a folder name")) break;
        } else if (a == "--offline") {
            o.offline = true;
        } else if (a == "--windowed") {
            o.windowed = true;
            // Each of the two switches clears the other, so the last one on the command line
            // decides.
            o.fullscreen = false;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
            o.windowed = false;
        } else if (a == "--frames") {
            if (!value(v)) break;
            // The upper limit fits an int. A minus sign is refused, so -1 can only mean that the
            // option was not given.
            if (!ParseInt(v, 0, 100000000, n)) {
                result.error = "--frames takes a whole number of frames, not '" + v + "'";
                break;
            }
            o.frames = static_cast<int>(n);
        } else if (a == "--seed") {
            if (!value(v)) break;
            // The largest value that a 32-bit unsigned holds, so the cast below loses nothing.
            if (!ParseInt(v, 0, 4294967295L, n)) {
                result.error = "--seed takes a whole number from 0 to 4294967295, not '" + v + "'";
                break;
            }
            o.seed = static_cast<unsigned>(n);
        } else if (a == "--size") {
            if (!value(v)) break;
            auto x = v.find('x');
            long w = 0, h = 0;
            // Splits at the first x: 540x960 gives 540 and 960, while 540x960x2 leaves 960x2 for
            // the height, which ParseInt refuses. Each side must lie from 100 to 10000, and width
            // and height are set only when both pass.
            if (x == std::string::npos || !ParseInt(v.substr(0, x), 100, 10000, w) ||
                !ParseInt(v.substr(x + 1), 100, 10000, h)) {
                result.error = "--size takes WIDTHxHEIGHT in pixels, for example 540x960, not '" + v + "'";
                break;
            }
            o.width = static_cast<int>(w);
            o.height = static_cast<int>(h);
        } else if (a == "--screenshot") {
            if (!name(o.screenshot, "a file name")) break;
        } else if (a == "--data-dir") {
            if (!name(o.dataDir, "a folder name")) break;
        } else if (a == "--ads") {
            if (!value(v)) break;
            if (v != "house" && v != "off" && v != "fail") {
                result.error = "--ads takes house, off or fail, not '" + v + "'";
                break;
            }
            o.ads = v;
        } else if (a == "--trace") {
            if (!name(o.trace, "a file name")) break;
        } else if (a == "--catalogue") {
            if (!name(o.catalogue, "a file name")) break;
        } else if (a == "--remote-config") {
            if (!value(v)) break;
            std::string head;
            for (char c : v.substr(0, 8)) head += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
            if (head.rfind("http://", 0) != 0 && head.rfind("https://", 0) != 0) {
                result.error = "--remote-config takes an http or https address, not '" + v + "'";
                break;
            }
            o.remoteConfig = v;
        } else {
            result.error = "unknown option '" + a + "' (see pawlinko --help)";
            break;
        }
    }
    // Checked after the loop so that --demo may stand before or after --demo-shots, and only when
    // no earlier error would be overwritten.
    if (result.error.empty() && !o.demoShots.empty() && !o.demo) result.error = "--demo-shots goes with --demo";
    return result;
}

}  // namespace app
